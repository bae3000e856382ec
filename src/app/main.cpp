// The program's entry: the application object, the window, the event loop.
#include "Unit1.h"
#include "application.h"
#include "error_box.h"

int main(int argc, char** argv)
{
    Application application(argc, argv);
    try {
        TForm1 Form1;
        Form1.show();
        Application::exec();
    } catch (const std::exception& error) {
        ShowException(error);
    }
    return 0;
}
