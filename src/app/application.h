// The application object: Qt must not see an exception cross its event loop, so every event is
// delivered inside a catch that shows the error in the error box.
#pragma once

#include <QApplication>

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
