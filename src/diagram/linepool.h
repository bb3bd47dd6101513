#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace diagram {

/// One connector line: ends in twips of the container's inner area, width in pixels.
struct LineShape
{
    float X1 = 0;
    float Y1 = 0;
    float X2 = 0;
    float Y2 = 0;
    int BorderWidth = 1;
    bool Visible = false;

    bool operator==(const LineShape &) const = default;
};

/// Draws a fixed pool of lines over its parent's whole area, repainting around the lines that
/// change.
class LinePool : public QWidget
{
    Q_OBJECT
public:
    LinePool(int count, QWidget *parent);

    int count() const { return static_cast<int>(m_lines.size()); }
    /// The line at `index`; an index outside the pool raises the subscript error.
    const LineShape &line(int index) const;

    void setX1(int index, float twips);
    void setY1(int index, float twips);
    void setX2(int index, float twips);
    void setY2(int index, float twips);
    void setBorderWidth(int index, int pixels);
    void setVisible(int index, bool visible);

    /// The visible line nearest to `point` (in the pool's pixels), if one passes close enough
    /// to be pointed at.
    std::optional<int> lineAt(QPointF point) const;
    /// Where hovering a line takes its tooltip from. The pool lets the mouse through to the
    /// window underneath, so it watches its parent for the tooltips asked for over it.
    void setToolTipSource(std::function<QString(int index)> source);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LineShape &at(int index);
    template<typename Change>
    void change(int index, Change &&apply);

    std::vector<LineShape> m_lines;
    std::function<QString(int)> m_toolTipSource;
};

/// Access to one line of a pool by index, with the property names the diagram windows use.
class LineRef
{
public:
    LineRef(LinePool &pool, int index)
        : m_pool(pool)
        , m_index(index)
    {
        pool.line(index);
    }

    float X1() const { return m_pool.line(m_index).X1; }
    float Y1() const { return m_pool.line(m_index).Y1; }
    float X2() const { return m_pool.line(m_index).X2; }
    float Y2() const { return m_pool.line(m_index).Y2; }
    int BorderWidth() const { return m_pool.line(m_index).BorderWidth; }
    bool Visible() const { return m_pool.line(m_index).Visible; }

    void setX1(float v) { m_pool.setX1(m_index, v); }
    void setY1(float v) { m_pool.setY1(m_index, v); }
    void setX2(float v) { m_pool.setX2(m_index, v); }
    void setY2(float v) { m_pool.setY2(m_index, v); }
    void setBorderWidth(int v) { m_pool.setBorderWidth(m_index, v); }
    void setVisible(bool v) { m_pool.setVisible(m_index, v); }

private:
    LinePool &m_pool;
    int m_index;
};

} // namespace diagram
