#pragma once

#include <string>
#include <vector>

namespace diagram {

class frmCont;

/// One table of a diagram: its code and the join columns its window lists, in list order.
struct TableBox
{
    std::string code;
    std::vector<std::string> columns;

    bool operator==(const TableBox &) const = default;
};

/// One relation row drawn as a line: the related table's window and the row's join text.
struct RelationEdge
{
    TableBox related;
    std::string joinText;

    bool operator==(const RelationEdge &) const = default;
};

/// What a diagram on screen shows, as plain values: the chosen table's window and one edge per
/// related window still open, in relation-row order.
struct DiagramModel
{
    TableBox central;
    std::vector<RelationEdge> relations;
    /// The relations are those of the related tables, pointing at the central one.
    bool incoming = false;

    bool operator==(const DiagramModel &) const = default;
};

/// Whether the container is loaded with a diagram: at least one related window is open.
bool hasDiagram(frmCont &container);

/// Reads the diagram the container shows, join texts as each related window keeps them.
DiagramModel readDiagram(frmCont &container);

} // namespace diagram
