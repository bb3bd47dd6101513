#pragma once

#include "object.h"

#include <optional>
#include <string_view>

namespace rt {

/// The members by name that forms and controls both have: Tag and the place on screen.
template<typename Window>
std::optional<Value> sharedWindowProperty(Window &window, std::string_view name)
{
    if (name == "Tag")
        return window.Tag();
    if (name == "Left")
        return window.Left();
    if (name == "Top")
        return window.Top();
    if (name == "Width")
        return window.Width();
    if (name == "Height")
        return window.Height();
    if (name == "Visible")
        return window.Visible();
    if (name == "Enabled")
        return window.Enabled();
    return std::nullopt;
}

/// Sets one of the members that forms and controls both have; false when `name` is none of them.
template<typename Window>
bool setSharedWindowProperty(Window &window, std::string_view name, const Value &value)
{
    if (name == "Tag")
        window.setTag(toText(value));
    else if (name == "Left")
        window.setLeft(toDouble(value));
    else if (name == "Top")
        window.setTop(toDouble(value));
    else if (name == "Width")
        window.setWidth(toDouble(value));
    else if (name == "Height")
        window.setHeight(toDouble(value));
    else if (name == "Visible")
        window.setVisible(toBool(value));
    else if (name == "Enabled")
        window.setEnabled(toBool(value));
    else
        return false;
    return true;
}

} // namespace rt
