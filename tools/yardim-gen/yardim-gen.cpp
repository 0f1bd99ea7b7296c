// Writes the program's help pages at build time from the project's guide (README.md), which
// the help menu of Misafira opens in the desktop's browser from the program folder:
//
//   yardim-gen README.md OUTPUT_FOLDER "FIRST WEEK HEADING"
//
// Misafira.html is the whole guide; IlkHafta.html is its section whose level-two heading
// is FIRST WEEK HEADING (up to the next level-two heading), the steps of a new hotel's
// first week. Each page is written whole or not at all. A guide without that section stops
// the build.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdio>

namespace {

bool Yaz(const QString &AFile, const QString &ATitle, const QString &AMarkdown) {
  QTextDocument D;
  // A size that reads well in a browser (the page names it for all its text).
  QFont Yazi = D.defaultFont();
  Yazi.setPointSize(11);
  D.setDefaultFont(Yazi);
  D.setMarkdown(AMarkdown, QTextDocument::MarkdownDialectGitHub);
  D.setMetaInformation(QTextDocument::DocumentTitle, ATitle);
  QSaveFile F(AFile);
  if (!F.open(QIODevice::WriteOnly))
    return false;
  F.write(D.toHtml().toUtf8());
  return F.commit();
}

} // namespace

int main(int argc, char **argv) {
  // The guide's text is laid out without a screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: yardim-gen README.md OUTPUT_FOLDER \"FIRST WEEK HEADING\"\n");
    return 2;
  }
  QFile In(QString::fromLocal8Bit(argv[1]));
  if (!In.open(QIODevice::ReadOnly | QIODevice::Text)) {
    std::fprintf(stderr, "yardim-gen: %s cannot be read\n", argv[1]);
    return 1;
  }
  const QString Rehber = QString::fromUtf8(In.readAll());
  const QString Klasor = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
  const QString Baslik = QStringLiteral("## ") + QString::fromUtf8(argv[3]);
  qsizetype Bas = -1;
  for (qsizetype I = Rehber.indexOf(Baslik); I >= 0; I = Rehber.indexOf(Baslik, I + 1))
    if ((I == 0 || Rehber.at(I - 1) == QLatin1Char('\n')) &&
        (I + Baslik.size() == Rehber.size() || Rehber.at(I + Baslik.size()) == QLatin1Char('\n'))) {
      Bas = I;
      break;
    }
  if (Bas < 0) {
    std::fprintf(stderr, "yardim-gen: the guide has no section \"%s\"\n", argv[3]);
    return 1;
  }
  qsizetype Son = Rehber.indexOf(QStringLiteral("\n## "), Bas + Baslik.size());
  if (Son < 0)
    Son = Rehber.size();
  if (!Yaz(Klasor + QStringLiteral("Misafira.html"), QStringLiteral("Misafira"), Rehber) ||
      !Yaz(Klasor + QStringLiteral("IlkHafta.html"), QStringLiteral("Misafira: ") + QString::fromUtf8(argv[3]),
           Rehber.mid(Bas, Son - Bas))) {
    std::fprintf(stderr, "yardim-gen: the pages cannot be written in %s\n", argv[2]);
    return 1;
  }
  return 0;
}
