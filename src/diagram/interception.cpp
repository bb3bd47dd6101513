#include "interception.h"

#include "mdiform.h"
#include "msubclass.h"
#include "statusbar.h"
#include "statusbarhost.h"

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
    if (auto *host = dynamic_cast<StatusBarHost *>(rt::mdiParent()))
        host->Stat().setSimpleText(text);
}

} // namespace diagram
