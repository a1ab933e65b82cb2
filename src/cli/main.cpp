#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream(stderr) << "velkora-cli: henüz komut yok\n";
    return 2;
}
