#include "application.h"

#include "Unitpatches.h"
#include "error_box.h"
#include "name_order.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    SetNameComparer(CompareNamesInLocale);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}
