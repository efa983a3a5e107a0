#include <QApplication>

#include "core/Program.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    sitrel::startProgram();
    return app.exec();
}
