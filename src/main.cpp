#include "platform/windows/Application.h"
#include "app/Program.h"

int main(int argc, char** argv)
{
    sitrel::platform::Application app(argc, argv);
    sitrel::startProgram();
    return app.exec();
}
