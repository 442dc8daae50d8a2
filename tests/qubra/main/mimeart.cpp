// mimeart <file>...: prints the MIME type that Qt's database gives each file, one a line. Run as
// a process of its own, so that it reads the MIME folders of the environment it is given (Qt's
// database keeps what it read for a while).
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QTextStream>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  const QMimeDatabase db;
  for (int i = 1; i < argc; ++i)
    out << db.mimeTypeForFile(QString::fromLocal8Bit(argv[i])).name() << '\n';
  return 0;
}
