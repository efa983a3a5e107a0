#include "app/Program.h"
#include "platform/Application.h"

int main(int argc, char** argv)
{
    sitrel::platform::Application app(argc, argv);
    sitrel::startProgram();
    return app.exec();
}
