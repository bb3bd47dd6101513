#include "keepontop.h"

#include "form.h"
#include "qtbridge.h"

namespace MSubclass {

void keepOnTop(std::int16_t &onTop, rt::Form &window)
{
    const auto top = static_cast<float>(window.Top());
    const auto left = static_cast<float>(window.Left());
    const auto height = static_cast<float>(window.Height());
    const auto width = static_cast<float>(window.Width());
    win::SetWindowPos(window.hWnd(), onTop ? win::HWND_TOPMOST : win::HWND_NOTOPMOST, 0, 0, 0, 0,
                      win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE);
    // The call above carries neither "keep position" nor "keep size": put both back.
    window.setTop(top);
    window.setLeft(left);
    window.setHeight(height);
    window.setWidth(width);
}

} // namespace MSubclass
