#include "dotwriter.h"

#include <algorithm>
#include <map>

namespace diagram {

namespace {

std::string escaped(std::string_view text, std::string_view specials)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A CR followed by LF is skipped, so the LF emits the single break: "a\r\nb" becomes
        // "a\lb".
        if (c == '\r') {
            // A CR LF pair is one break; a lone CR is a break too.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            out += "\\l";
        } else if (c == '\n') {
            out += "\\l";
        } else if (c == '\\' || c == '"' || specials.find(c) != std::string_view::npos) {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

struct Node
{
    std::string id;
    TableBox box;
};

void addColumns(TableBox &into, const std::vector<std::string> &columns)
{
    for (const std::string &column : columns) {
        // Columns keep the order they were first seen in, each once.
        if (std::find(into.columns.begin(), into.columns.end(), column) == into.columns.end())
            into.columns.push_back(column);
    }
}

std::string recordLabel(const TableBox &box)
{
    // Each column ends in \l, so the second field lists them one per left-justified line.
    std::string label = "{" + dotRecordField(box.code);
    if (!box.columns.empty()) {
        label += "|";
        for (const std::string &column : box.columns)
            label += dotRecordField(column) + "\\l";
    }
    return label + "}";
}

} // namespace

std::string dotLabelText(std::string_view text)
{
    return escaped(text, {});
}

std::string dotRecordField(std::string_view text)
{
    // Blanks at the ends of a field are dropped unless escaped as well.
    std::string field = escaped(text, "{}|<> ");
    return field;
}

std::string toDot(const DiagramModel &model)
{
    // Nodes by table code, in order of first appearance, the chosen table first.
    std::vector<Node> nodes{{"t0", model.central}};
    // The central table is entered under its code, so a relation back to the same code reuses t0
    // and adds its columns to the central node.
    std::map<std::string, std::size_t> byCode{{model.central.code, 0}};
    std::vector<std::size_t> edgeTargets;
    for (const RelationEdge &edge : model.relations) {
        // The would-be index is the current node count; only a new code appends a node.
        auto [it, added] = byCode.try_emplace(edge.related.code, nodes.size());
        if (added)
            nodes.push_back({"t" + std::to_string(nodes.size()), {edge.related.code, {}}});
        addColumns(nodes[it->second].box, edge.related.columns);
        // Parallel to model.relations: entry i is the node index of relation i's table.
        edgeTargets.push_back(it->second);
    }

    std::string dot = "digraph \"" + dotLabelText(model.central.code) + "\" {\n";
    dot += "  graph [rankdir=LR, charset=\"UTF-8\"];\n";
    dot += "  node [shape=record, fontname=\"Helvetica\", fontsize=10];\n";
    dot += "  edge [fontname=\"Helvetica\", fontsize=8];\n";
    for (const Node &node : nodes)
        dot += "  " + node.id + " [label=\"" + recordLabel(node.box) + "\"];\n";
    for (std::size_t i = 0; i < model.relations.size(); ++i) {
        const std::string &related = nodes[edgeTargets[i]].id;
        // For incoming relations the edge points at the central table instead of away from it.
        dot += "  " + (model.incoming ? related + " -> t0" : "t0 -> " + related) + " [label=\"" +
               dotLabelText(model.relations[i].joinText) + "\"];\n";
    }
    dot += "}\n";
    return dot;
}

} // namespace diagram
