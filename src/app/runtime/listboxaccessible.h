#pragma once

namespace rt {

class ListBoxView;

/// Lets accessibility tools see a list box as a list of items, with its selection and focus.
/// Installing more than once does nothing more.
void installListBoxAccessibility();

/// What a list box tells accessibility tools when its items, its selection or its current item
/// change; nothing when no tool is listening.
void listBoxItemsChanged(ListBoxView *view);
void listBoxSelectionChanged(ListBoxView *view, int row);
void listBoxCurrentChanged(ListBoxView *view, int row);

} // namespace rt
