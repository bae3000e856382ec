// The application's default error handler: one modal box with an error icon and one OK button.
#pragma once

#include <QString>
#include <exception>
#include <functional>

// What the box shows for an error message: a full stop is appended when the message's last
// character sorts after "." by character code.
QString ErrorBoxMessage(const QString& message);

// The box's title: the program file's name without folder and without everything from its
// first full stop on, all letters after the first in lower case.
QString ErrorBoxTitle(const QString& programPath);

// Shows an escaped error in the box. Tests replace the display so that nothing blocks.
void ShowException(const std::exception& error);
using ErrorDisplay = std::function<void(const QString& title, const QString& message)>;
void SetErrorDisplay(ErrorDisplay display);

// Runs one event handler and routes any error it raises to the box; the window stays usable.
template <typename Handler>
void RunHandler(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}
