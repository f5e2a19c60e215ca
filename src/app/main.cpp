#include "app/QuitOnSignals.h"
#include "store/Store.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallywick"));
    QApplication::setOrganizationName(QStringLiteral("Tallywick"));
    QApplication::setQuitOnLastWindowClosed(false);

    QuitOnSignals quitOnSignals;
    Store store(/*autoload=*/true);
    return QApplication::exec();
}
