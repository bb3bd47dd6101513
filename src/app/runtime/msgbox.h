#pragma once

#include <functional>
#include <string>

namespace rt {

// Button and icon codes of a message box, added together, and the answers it gives.
constexpr int vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
              vbRetryCancel = 5;
constexpr int vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
constexpr int vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512;
constexpr int vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7;

/// The title every box carries when its caller gives none.
inline constexpr const char *ApplicationTitle = "Enlazures";

struct MessageBoxRequest
{
    std::string prompt;
    int buttons = vbOKOnly;
    std::string title; ///< already defaulted to the application title
};

/// Shows a modal message box with Spanish buttons and returns the answer (vbOK, vbYes, ...).
int MsgBox(const std::string &prompt, int buttons = vbOKOnly, const std::string &title = {});

/// Replaces the on-screen box, for tests that must neither block nor show windows. An empty
/// handler brings the real box back. Returns the handler installed before.
using MessageBoxHandler = std::function<int(const MessageBoxRequest &)>;
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

} // namespace rt
