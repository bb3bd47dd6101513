#include "interception.h"

#include "mdiform.h"
#include "msubclass.h"

namespace diagram {

std::shared_ptr<cWndSubclass> takeInterception(const std::shared_ptr<rt::Form> &window,
                                               std::weak_ptr<cWndSubclassEvents> owner)
{
    // Slot 1 holds the source of the diagram window activated last; a registry without it
    // means nothing holds the interception now.
    if (MSubclass::hookedOnce && MSubclass::subclassCount() >= 1)
        MSubclass::UnhookWindow(MSubclass::subclassList(1));
    auto source = cWndSubclass::create(std::move(owner));
    source->Hook(window);
    return source;
}

void setStatusText(const std::string &text)
{
    rt::MdiForm *main = rt::mdiParent();
    if (!main)
        return;
    const auto controls = main->Controls();
    for (const rt::ObjectRef &control : controls->items()) {
        if (rt::toText(control->getProperty("Name")) == "Stat") {
            control->setProperty("SimpleText", text);
            return;
        }
    }
}

} // namespace diagram
