/*
 * Runs the SQL monitor window: a statement typed into an editor is opened as a query and its rows
 * are shown in a grid, while a second tab lists the database's tables and their fields.
 * SetComponent has to come first, because it builds the read-only connection used by the queries
 * and the two lists. The table names read there also feed the highlighter and the completion list.
 * Data changes take another path: typed keys are collected until the access word reveals the
 * execute command, which runs on the caller's own connection. One changed flag ties the editor to
 * loading, saving and closing.
 */
#include "misafira/shell/K_SQLMonitorWU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "misafira/shell/GenelU.h"
#include "misafira/shell/YoneticiAraclariU.h"
#include "platform/db/ADQuery.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Screen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>
#include <QStringListModel>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextStream>

#include <algorithm>

// This unit only ever clears the pointer, when the window closes or is destroyed, and only if it
// still points at that window.
TK_SQLMonitorWF *K_SQLMonitorWF = nullptr;

// The clock in milliseconds that TusTopla reads to measure pauses between keys. It is an
// assignable function, so the time source can be replaced.
std::function<quint64()> TK_SQLMonitorWF::TusSaati = [] { return GetTickCount64(); };

// The highlighter of the SQL editor: keywords, the database's table names, texts in
// quotes, numbers and comments.
class TSqlVurgulayici : public QSyntaxHighlighter {
public:
  // The keyword set is filled once here, in upper case, because highlightBlock looks words up in
  // upper case.
  explicit TSqlVurgulayici(QTextDocument *ADoc) : QSyntaxHighlighter(ADoc) {
    FAnahtar.setForeground(QColor(0, 0, 160));
    FAnahtar.setFontWeight(QFont::Bold);
    FTablo.setForeground(QColor(128, 0, 128));
    FMetin.setForeground(QColor(0, 128, 0));
    FSayi.setForeground(QColor(160, 80, 0));
    FYorum.setForeground(QColor(128, 128, 128));
    FYorum.setFontItalic(true);
    for (const QString &K : TK_SQLMonitorWF::SqlKelimeleri())
      FKelimeler.insert(K.toUpper());
  }
  // Replaces the table names as a whole and colours the text again, since lines already coloured
  // would otherwise keep the look given by the former names.
  void SetTablolar(const QStringList &ATablolar) {
    FTablolar.clear();
    for (const QString &T : ATablolar)
      FTablolar.insert(T.toUpper());
    rehighlight();
  }

protected:
  // Colours one line in passes whose order matters: words and numbers first, then quoted texts and
  // comments. A later setFormat overwrites an earlier one, so a keyword inside quotes or a comment
  // ends up in the colour of its surroundings.
  void highlightBlock(const QString &AText) override {
    static const QRegularExpression Kelime(QStringLiteral("[A-Za-z_$][A-Za-z0-9_$]*"));
    // The word boundaries keep digits that belong to a name out: in ODA12 there is no boundary
    // between A and 1, so nothing is coloured, while 12.50 is matched as one number.
    static const QRegularExpression Sayi(QStringLiteral("\\b[0-9]+(\\.[0-9]+)?\\b"));
    for (auto I = Kelime.globalMatch(AText); I.hasNext();) {
      const auto M = I.next();
      const QString W = M.captured().toUpper();
      // Keywords are tested before tables, so a table that shares its name with a keyword is
      // coloured as the keyword.
      if (FKelimeler.contains(W))
        setFormat(int(M.capturedStart()), int(M.capturedLength()), FAnahtar);
      else if (FTablolar.contains(W))
        setFormat(int(M.capturedStart()), int(M.capturedLength()), FTablo);
    }
    for (auto I = Sayi.globalMatch(AText); I.hasNext();) {
      const auto M = I.next();
      setFormat(int(M.capturedStart()), int(M.capturedLength()), FSayi);
    }
    // Texts in quotes and comments, left to right; a block comment may span lines.
    int I = 0;
    // State 1 means that the line above ended inside a block comment. Such a line is a comment up
    // to the closing mark, or entirely, in which case it hands state 1 on to the next line.
    if (previousBlockState() == 1) {
      const int Son = int(AText.indexOf(QStringLiteral("*/")));
      if (Son < 0) {
        setFormat(0, int(AText.size()), FYorum);
        setCurrentBlockState(1);
        return;
      }
      // The 2 takes in the closing mark itself; scanning goes on right behind it.
      setFormat(0, Son + 2, FYorum);
      I = Son + 2;
    }
    // The state is stored with the line, so it has to be set back explicitly. Otherwise a line
    // that once opened a block comment would keep state 1 after the comment is removed, and the
    // lines below would stay grey.
    setCurrentBlockState(0);
    while (I < AText.size()) {
      const QChar C = AText.at(I);
      if (C == QLatin1Char('\'')) {
        int J = int(AText.indexOf(QLatin1Char('\''), I + 1));
        // A text without a closing quote is coloured to the end of the line and does not carry
        // over to the next one. A doubled quote needs no case of its own: 'it''s' is read as the
        // two neighbouring texts 'it' and 's', which together cover the whole.
        if (J < 0)
          J = int(AText.size()) - 1;
        setFormat(I, J - I + 1, FMetin);
        I = J + 1;
      } else if (AText.mid(I, 2) == QLatin1String("--")) {
        // The rest of the line belongs to the comment, so scanning stops. State 0 is already set,
        // and the next line starts as ordinary text.
        setFormat(I, int(AText.size()) - I, FYorum);
        return;
      } else if (AText.mid(I, 2) == QLatin1String("/*")) {
        const int J = int(AText.indexOf(QStringLiteral("*/"), I + 2));
        if (J < 0) {
          setFormat(I, int(AText.size()) - I, FYorum);
          setCurrentBlockState(1);
          return;
        }
        setFormat(I, J + 2 - I, FYorum);
        I = J + 2;
      } else {
        ++I;
      }
    }
  }

private:
  QTextCharFormat FAnahtar, FTablo, FMetin, FSayi, FYorum;
  // Both sets hold upper-case names, which makes the lookup independent of how a word is typed.
  QSet<QString> FKelimeler, FTablolar;
};

namespace {

// Keys of the SQL editor the window handles itself: Shift+Space and "." open the
// completion list, Ctrl+F1 stands for the editor's F1.
class TSqlEditorTuslari : public QObject {
public:
  TSqlEditorTuslari(QObject *AParent, std::function<bool(QKeyEvent *)> AProc) : QObject(AParent), FProc(std::move(AProc)) {}

protected:
  // The handler's result decides the key's fate: true swallows it, false lets the editor process
  // it. Events other than key presses always pass.
  bool eventFilter(QObject *, QEvent *E) override {
    if (E->type() == QEvent::KeyPress)
      return FProc(static_cast<QKeyEvent *>(E));
    return false;
  }

private:
  std::function<bool(QKeyEvent *)> FProc;
};

// Creates an action, owned by the owner of the list, that calls AExecute. An empty AShortCut
// leaves the action without a shortcut.
TAction *SmAksiyon(TActionList *AList, const char *AName, const QString &ACaption, const QString &AShortCut,
                   std::function<void()> AExecute) {
  auto *A = new TAction(AList->Owner());
  A->SetName(QString::fromLatin1(AName));
  A->SetCaption(ACaption);
  if (!AShortCut.isEmpty())
    A->SetShortCut(TextToShortCut(AShortCut));
  A->SetActionList(AList);
  A->OnExecute = [AExecute](TObject *) { AExecute(); };
  return A;
}

// Places a button on one of the command bars. Top and height are fixed, so callers only have to
// keep the left positions and widths from overlapping.
TButton *SmButon(TComponent *AOwner, QWidget *AParent, const char *AName, TAction *AAction, int ALeft, int AWidth) {
  auto *B = new TButton(AOwner);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(AParent);
  B->SetBounds(ALeft, 5, AWidth, 26);
  B->SetAction(AAction);
  return B;
}

} // namespace

// The list is built at the first call and then shared by reference. It serves both the highlighter
// and the completion list, so a word added here appears in both.
const QStringList &TK_SQLMonitorWF::SqlKelimeleri() {
  static const QStringList Kelimeler = [] {
    const char *const Liste[] = {
        "ABS", "ACTIVE", "ADD", "ADMIN", "AFTER", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "ASCENDING", "AT",
        "AUTO", "AUTONOMOUS", "AVG", "BEFORE", "BEGIN", "BETWEEN", "BIGINT", "BIN_AND", "BIN_OR", "BIN_SHL",
        "BIN_SHR", "BIN_XOR", "BLOB", "BOOLEAN", "BOTH", "BREAK", "BY", "CASCADE", "CASE", "CAST", "CHAR",
        "CHAR_LENGTH", "CHARACTER", "CHARACTER_LENGTH", "CHECK", "CLOSE", "COALESCE", "COLLATE", "COLUMN",
        "COMMENT", "COMMIT", "COMMITTED", "COMPUTED", "CONDITIONAL", "CONSTRAINT", "CONTAINING", "COUNT",
        "CREATE", "CROSS", "CSTRING", "CURRENT", "CURRENT_CONNECTION", "CURRENT_DATE", "CURRENT_ROLE",
        "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_TRANSACTION", "CURRENT_USER", "CURSOR", "DATABASE",
        "DATE", "DATEADD", "DATEDIFF", "DAY", "DEC", "DECIMAL", "DECLARE", "DECODE", "DEFAULT", "DELETE",
        "DELETING", "DESC", "DESCENDING", "DISTINCT", "DO", "DOMAIN", "DOUBLE", "DROP", "ELSE", "END",
        "ENTRY_POINT", "ESCAPE", "EXCEPTION", "EXECUTE", "EXISTS", "EXIT", "EXTERNAL", "EXTRACT", "FETCH",
        "FILTER", "FIRST", "FLOAT", "FOR", "FOREIGN", "FROM", "FULL", "FUNCTION", "GEN_ID", "GENERATOR",
        "GRANT", "GROUP", "HAVING", "HOUR", "IF", "IIF", "IN", "INACTIVE", "INDEX", "INNER", "INSERT",
        "INSERTING", "INT", "INTEGER", "INTO", "IS", "ISOLATION", "JOIN", "KEY", "LAST", "LEADING", "LEFT",
        "LENGTH", "LEVEL", "LIKE", "LIST", "LOWER", "LPAD", "MATCHING", "MAX", "MAXVALUE", "MERGE", "MIN",
        "MINUTE", "MONTH", "NATURAL", "NCHAR", "NEXT", "NO", "NOT", "NULL", "NULLIF", "NULLS", "NUMERIC",
        "OCTET_LENGTH", "OF", "ON", "ONLY", "OPEN", "OR", "ORDER", "OUTER", "OVERLAY", "PARAMETER", "PLAN",
        "POSITION", "POST_EVENT", "PRECISION", "PRIMARY", "PROCEDURE", "READ", "REAL", "RECREATE",
        "REFERENCES", "REPLACE", "RESTART", "RETURNING", "RETURNS", "REVOKE", "RIGHT", "ROLE", "ROLLBACK",
        "ROUND", "ROW_COUNT", "ROWS", "RPAD", "SAVEPOINT", "SECOND", "SELECT", "SEQUENCE", "SET", "SHADOW",
        "SIMILAR", "SKIP", "SMALLINT", "SNAPSHOT", "SOME", "SOURCE", "STARTING", "SUBSTRING", "SUM",
        "SUSPEND", "TABLE", "THEN", "TIME", "TIMESTAMP", "TO", "TRAILING", "TRANSACTION", "TRIGGER", "TRIM",
        "TRUNC", "UNION", "UNIQUE", "UPDATE", "UPDATING", "UPPER", "USER", "USING", "VALUE", "VALUES",
        "VARCHAR", "VARIABLE", "VARYING", "VIEW", "WAIT", "WEEKDAY", "WHEN", "WHERE", "WHILE", "WITH", "WORK",
        "WRITE", "YEAR", "YEARDAY"};
    QStringList L;
    for (const char *K : Liste)
      L << QString::fromLatin1(K);
    return L;
  }();
  return Kelimeler;
}

// Olustur has to run before the handlers are of use, because OnShow reaches for the execute action
// created there.
TK_SQLMonitorWF::TK_SQLMonitorWF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("K_SQLMonitorWF"));
  SetCaption(QStringLiteral("SQL Monitör"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(980);
  SetClientHeight(620);
  Olustur();
  BeginLoading();
  EndLoading();
  // The execute command shows only after the access word, at every showing anew.
  OnShow = [this](TObject *) {
    Calistir->SetVisible(false);
    FTusTamponu.clear();
  };
  // A false answer from DegisiklikSor, after a cancel or a save that did not succeed, keeps the
  // window open.
  OnCloseQuery = [this](TObject *, bool &CanClose) { CanClose = DegisiklikSor(); };
  OnClose = [this](TObject *, TCloseAction &Action) {
    // The form frees itself on closing. The global pointer is cleared at once, so that nobody
    // picks up a window that is about to go.
    Action = caFree;
    if (K_SQLMonitorWF == this)
      K_SQLMonitorWF = nullptr;
  };
}

// The result query was created without an owner and is therefore deleted here. This has to happen
// in the destructor's body: the read-only connection is a member and is destroyed only afterwards,
// so the query never outlives the connection it reads through.
TK_SQLMonitorWF::~TK_SQLMonitorWF() {
  if (K_SQLMonitorWF == this)
    K_SQLMonitorWF = nullptr;
  if (Sonuc_Q)
    Sonuc_Q->Close();
  delete Sonuc_Q;
  Sonuc_Q = nullptr;
}

// Null until SetComponent has been given a connection; ownership stays with the window.
TADConnection *TK_SQLMonitorWF::SorguBaglantisi() const { return FSorguBaglantisi.get(); }

// Builds the window in code. The actions come first because the buttons are bound to them, and the
// editor precedes the highlighter and the completer, which attach to it.
void TK_SQLMonitorWF::Olustur() {
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  SorguAc = SmAksiyon(ActionList1, "SorguAc", QStringLiteral("SQL sorgusunu aç (F2)"), QStringLiteral("F2"),
                      [this] { SorguAcExecute(); });
  Yeni = SmAksiyon(ActionList1, "Yeni", QStringLiteral("Yeni SQL cümlesi (Ctrl+F2)"), QStringLiteral("Ctrl+F2"),
                   [this] { YeniExecute(); });
  Yukle = SmAksiyon(ActionList1, "Yukle", QStringLiteral("SQL cümleciği yükle"), QString(), [this] { YukleExecute(); });
  Kaydet = SmAksiyon(ActionList1, "Kaydet", QStringLiteral("SQL cümlesini kaydet (Alt+F2)"), QStringLiteral("Alt+F2"),
                     [this] { KaydetExecute(); });
  FarkliKaydet = SmAksiyon(ActionList1, "FarkliKaydet", QStringLiteral("SQL cümlesini farklı kaydet"), QString(),
                           [this] { FarkliKaydetExecute(); });
  SorguSil = SmAksiyon(ActionList1, "SorguSil", QStringLiteral("Sorguyu sil (Alt+T)"), QStringLiteral("Alt+T"),
                       [this] { SQLEdit->clear(); });
  KayitSayisi = SmAksiyon(ActionList1, "KayitSayisi", QStringLiteral("?"), QString(), [this] { KayitSayisiExecute(); });
  KayitSayisi->SetHint(QStringLiteral("Listelenen kayıt sayısını göster"));
  Kes = SmAksiyon(ActionList1, "Kes", QStringLiteral("Kes"), QString(), [this] { SQLEdit->cut(); });
  Kopyala = SmAksiyon(ActionList1, "Kopyala", QStringLiteral("Kopyala"), QString(), [this] { SQLEdit->copy(); });
  Yapistir = SmAksiyon(ActionList1, "Yapistir", QStringLiteral("Yapıştır"), QString(), [this] { SQLEdit->paste(); });
  Calistir = SmAksiyon(ActionList1, "Calistir", QStringLiteral("SQL komutunu çalıştır"), QString(),
                       [this] { CalistirExecute(); });
  Calistir->SetVisible(false);
  Kapat = SmAksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });

  DkFormHeader1 = new TDKFormHeader(this);
  DkFormHeader1->SetName(QStringLiteral("DkFormHeader1"));
  DkFormHeader1->SetParent(this);
  DkFormHeader1->SetAlign(alTop);
  DkFormHeader1->SetHeight(31);
  DkFormHeader1->SetTitle(QStringLiteral("SQL Monitör"));

  auto *PanelButon = new TPanel(this);
  PanelButon->SetName(QStringLiteral("PanelButon"));
  PanelButon->SetParent(this);
  PanelButon->SetAlign(alTop);
  PanelButon->SetHeight(36);
  PanelButon->SetBevelOuter(bvNone);
  PanelButon->SetCaption(QString());
  btnSorguAc = SmButon(this, PanelButon, "btnSorguAc", SorguAc, 8, 140);
  btnYeni = SmButon(this, PanelButon, "btnYeni", Yeni, 152, 170);
  btnYukle = SmButon(this, PanelButon, "btnYukle", Yukle, 326, 130);
  btnKaydet = SmButon(this, PanelButon, "btnKaydet", Kaydet, 460, 190);
  btnFarkliKaydet = SmButon(this, PanelButon, "btnFarkliKaydet", FarkliKaydet, 654, 170);
  btnKapat = SmButon(this, PanelButon, "btnKapat", Kapat, 900, 72);
  // The editing commands, and the execute command once revealed.
  auto *PanelButon2 = new TPanel(this);
  PanelButon2->SetName(QStringLiteral("PanelButon2"));
  PanelButon2->SetParent(this);
  PanelButon2->SetAlign(alTop);
  PanelButon2->SetHeight(36);
  PanelButon2->SetBevelOuter(bvNone);
  PanelButon2->SetCaption(QString());
  btnSorguSil = SmButon(this, PanelButon2, "btnSorguSil", SorguSil, 8, 140);
  SmButon(this, PanelButon2, "btnKes", Kes, 152, 80);
  SmButon(this, PanelButon2, "btnKopyala", Kopyala, 236, 80);
  SmButon(this, PanelButon2, "btnYapistir", Yapistir, 320, 80);
  btnCalistir = SmButon(this, PanelButon2, "btnCalistir", Calistir, 460, 190);

  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  TabSQL = new TTabSheet(this);
  TabSQL->SetName(QStringLiteral("TabSQL"));
  TabSQL->SetCaption(QStringLiteral("SQL"));
  TabSQL->SetPageControl(PageControl1);
  TabTablo = new TTabSheet(this);
  TabTablo->SetName(QStringLiteral("TabTablo"));
  TabTablo->SetCaption(QStringLiteral("Table-Alanlar"));
  TabTablo->SetPageControl(PageControl1);
  PageControl1->SetActivePage(TabSQL);

  // The SQL page: the captions, the editor, the result grid and the status bar.
  auto *PanelUst = new TPanel(this);
  PanelUst->SetParent(TabSQL);
  PanelUst->SetAlign(alTop);
  PanelUst->SetHeight(24);
  PanelUst->SetBevelOuter(bvNone);
  PanelUst->SetCaption(QString());
  LabelSQL = new TLabel(this);
  LabelSQL->SetParent(PanelUst);
  LabelSQL->SetCaption(QStringLiteral("SQL Cümlesi"));
  LabelSQL->SetLeft(8);
  LabelSQL->SetTop(5);
  LabelDosya = new TLabel(this);
  LabelDosya->SetParent(PanelUst);
  LabelDosya->SetCaption(QStringLiteral("..."));
  LabelDosya->SetLeft(120);
  LabelDosya->SetTop(5);

  auto *PanelEditor = new TPanel(this);
  PanelEditor->SetParent(TabSQL);
  PanelEditor->SetAlign(alTop);
  PanelEditor->SetHeight(180);
  PanelEditor->SetBevelOuter(bvNone);
  PanelEditor->SetCaption(QString());
  SQLEdit = new QPlainTextEdit(PanelEditor);
  SQLEdit->setObjectName(QStringLiteral("SQLEdit"));
  SQLEdit->setGeometry(4, 0, 960, 176);
  QFont Mono(QStringLiteral("Courier New"));
  Mono.setStyleHint(QFont::Monospace);
  Mono.setPixelSize(13);
  SQLEdit->setFont(Mono);
  SQLEdit->setTabChangesFocus(false);
  FVurgulayici = new TSqlVurgulayici(SQLEdit->document());
  // The signal also fires when the program replaces the text. YeniExecute and YukleExecute
  // therefore reset the flag after they have filled the editor, not before.
  connect(SQLEdit, &QPlainTextEdit::textChanged, this, [this] { FDegisti = true; });
  auto *Yerlesim = new QHBoxLayout(PanelEditor);
  Yerlesim->setContentsMargins(4, 0, 4, 4);
  Yerlesim->addWidget(SQLEdit);

  Tamamlayici = new QCompleter(this);
  Tamamlayici->setObjectName(QStringLiteral("Tamamlayici"));
  Tamamlayici->setModel(new QStringListModel(SqlKelimeleri(), Tamamlayici));
  Tamamlayici->setCaseSensitivity(Qt::CaseInsensitive);
  Tamamlayici->setCompletionMode(QCompleter::PopupCompletion);
  Tamamlayici->setWidget(SQLEdit);
  Tamamlayici->popup()->setWindowTitle(QStringLiteral("SQL Kelimeleri"));
  // Takes over the chosen word: the prefix already typed is selected backwards and replaced. With
  // "sel" typed and SELECT chosen, three characters are selected and overwritten, so the word also
  // takes the list's spelling. An empty prefix selects nothing and the word is simply inserted.
  connect(Tamamlayici, qOverload<const QString &>(&QCompleter::activated), this, [this](const QString &AKelime) {
    QTextCursor C = SQLEdit->textCursor();
    C.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(Tamamlayici->completionPrefix().size()));
    C.insertText(AKelime);
    SQLEdit->setTextCursor(C);
  });
  SQLEdit->installEventFilter(new TSqlEditorTuslari(this, [this](QKeyEvent *K) {
    if (K->key() == Qt::Key_Space && (K->modifiers() & Qt::ShiftModifier)) {
      TamamlamaAc();
      return true;
    }
    if (K->key() == Qt::Key_F1 && !(K->modifiers() & Qt::ControlModifier))
      return true; // context help is on Ctrl+F1
    // Returning true keeps the key from the editor, so the dot has to be inserted by hand. It goes
    // in before the list opens; the prefix behind it is then empty and the list offers its full
    // contents.
    if (K->text() == QLatin1String(".")) {
      SQLEdit->insertPlainText(QStringLiteral("."));
      TamamlamaAc();
      return true;
    }
    return false;
  }));

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(TabSQL);
  StatusBar1->AddPanel(QStringLiteral(" Listelenen Kayıt Sayısı"), 140);
  // Panel 1 receives the record count. SorguAcExecute empties it before a new query, and
  // KayitSayisiExecute fills it.
  StatusBar1->AddPanel(QString(), 100);
  btnKayitSayisi = new TButton(this);
  btnKayitSayisi->SetName(QStringLiteral("btnKayitSayisi"));
  btnKayitSayisi->SetParent(StatusBar1);
  btnKayitSayisi->SetAction(KayitSayisi);
  btnKayitSayisi->SetShowHint(true);
  StatusBar1->addPermanentWidget(btnKayitSayisi);

  Sonuc_Q = new TDkAdQuery(nullptr);
  Sonuc_Q->SetName(QStringLiteral("Sonuc_Q"));
  Sonuc_S = new TDataSource(this);
  Sonuc_S->SetName(QStringLiteral("Sonuc_S"));
  Sonuc_S->SetDataSet(Sonuc_Q);
  auto *GrupSonuc = new TGroupBox(this);
  GrupSonuc->SetParent(TabSQL);
  GrupSonuc->SetCaption(QStringLiteral("Sonuç(lar)"));
  GrupSonuc->SetAlign(alClient);
  DBGrid1 = new TDKRXDBGrid(this);
  DBGrid1->SetName(QStringLiteral("DBGrid1"));
  DBGrid1->SetParent(GrupSonuc);
  DBGrid1->SetAlign(alClient);
  DBGrid1->SetOptions(DBGrid1->Options() & ~dgEditing);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(Sonuc_S);

  // The tables page.
  auto *Not = new TLabel(this);
  Not->SetParent(TabTablo);
  Not->SetAlign(alBottom);
  Not->SetCaption(
      QStringLiteral("Not : Table veya Alan isimlerini hafızaya (clipboard) almak için üzerinde çift tıklayınız."));
  ListTablolar = new TListBox(this);
  ListTablolar->SetName(QStringLiteral("ListTablolar"));
  ListTablolar->SetParent(TabTablo);
  ListTablolar->SetAlign(alLeft);
  ListTablolar->SetWidth(300);
  ListAlanlar = new TListBox(this);
  ListAlanlar->SetName(QStringLiteral("ListAlanlar"));
  ListAlanlar->SetParent(TabTablo);
  ListAlanlar->SetAlign(alClient);
  // Choosing another table reloads the field list. ListeSirala blocks this signal while it refills
  // the table list, so sorting the tables does not query the fields again.
  connect(ListTablolar, &QListWidget::currentRowChanged, this, [this](int) { AlanlariDoldur(); });
  for (TListBox *L : {ListTablolar, ListAlanlar}) {
    L->OnDblClick = [L](TObject *) {
      // Without a selected row the index is -1, and the clipboard keeps what it holds.
      if (L->ItemIndex() >= 0)
        QApplication::clipboard()->setText(L->Items().Strings(L->ItemIndex()));
    };
    L->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *Artan = new QAction(QStringLiteral("Artan Sırala"), L);
    auto *Azalan = new QAction(QStringLiteral("Azalan Sırala"), L);
    // The numbers are the order codes of ListeSirala: 1 ascending, 2 descending, 0 the order in
    // which the database query returned the names.
    connect(Artan, &QAction::triggered, this, [this, L] { ListeSirala(L, 1); });
    connect(Azalan, &QAction::triggered, this, [this, L] { ListeSirala(L, 2); });
    L->addAction(Artan);
    L->addAction(Azalan);
  }
  auto *Varsayilan = new QAction(QStringLiteral("Varsayılan Sıralama"), ListAlanlar);
  connect(Varsayilan, &QAction::triggered, this, [this] { ListeSirala(ListAlanlar, 0); });
  ListAlanlar->addAction(Varsayilan);

  // Every key typed on the window is collected for the access word.
  SetKeyPreview(true);
  // With the key preview on, the form sees the keys before the focused control does. A key set to
  // 0 does not reach that control; TusTopla asks for this only for the Enter that reveals the
  // execute command.
  OnKeyPress = [this](TObject *, QChar &Key) {
    bool Yut = false;
    TusTopla(Key, Yut);
    if (Yut)
      Key = QChar(0);
  };
}

// Connects the window to its surroundings and may be called again to change the connection.
// AConnection is kept as a pointer for the execute command and lends its settings to the separate
// query connection. With a null AConnection the window has no query connection and the execute
// command does nothing.
void TK_SQLMonitorWF::SetComponent(TDkZenvaraGenelCmp *ADkGenel, TADConnection *AConnection, int AHeaderImageIndex,
                                   int ACloseImageIndex, TImageList *AImages, bool AMaximized, bool AShowCounts,
                                   const QString &AAmountFormat) {
  FDkGenel = ADkGenel;
  FBaglanti = AConnection;
  FKayitSayisiGoster = AShowCounts;
  FTutarFormati = AAmountFormat;
  DkFormHeader1->SetImageList(AImages);
  DkFormHeader1->SetImageIndex(AHeaderImageIndex);
  (void)ACloseImageIndex; // the close command is a text button here
  if (AMaximized)
    SetWindowState(wsMaximized);
  // The queries read through a connection of their own whose transactions are read only,
  // so that no statement typed here changes data.
  Sonuc_Q->Close();
  // The query lets go of the old connection before reset destroys it.
  Sonuc_Q->SetConnection(nullptr);
  FSorguBaglantisi.reset();
  if (!AConnection)
    return;
  FSorguBaglantisi = std::make_unique<TADConnection>();
  FSorguBaglantisi->SetDriverName(AConnection->DriverName());
  // The parameters are copied, so the line added next marks only the new connection as read only
  // and leaves the caller's settings as they are.
  FSorguBaglantisi->Params()->Assign(AConnection->Params());
  FSorguBaglantisi->Params()->Add(QStringLiteral("ReadOnly=1"));
  FSorguBaglantisi->LoginPrompt = false;
  Sonuc_Q->SetConnection(FSorguBaglantisi.get());
  TablolariDoldur();
}

// Reads the names of the user tables and hands them to the three places that use them: the list,
// the highlighter and the completer. A system flag of NULL counts as 0, so relations without the
// flag are listed too.
void TK_SQLMonitorWF::TablolariDoldur() {
  FTablolar.clear();
  if (!FSorguBaglantisi)
    return;
  TADQuery Q;
  Q.SetConnection(FSorguBaglantisi.get());
  Q.SQL()->SetText(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                  "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$RELATION_ID"));
  Q.Open();
  for (; !Q.Eof(); Q.Next()) {
    QString Ad = Q.Fields()[0]->AsString().trimmed();
    // An MS SQL name carries "<database>.dbo." in front.
    const qsizetype Dbo = Ad.indexOf(QStringLiteral(".dbo."), 0, Qt::CaseInsensitive);
    // The 5 is the length of ".dbo.". In "OTEL.dbo.ODA" it is found at 4, and the text from
    // position 9 on is "ODA". Names without it stay whole.
    if (Dbo >= 0)
      Ad = Ad.mid(Dbo + 5);
    FTablolar << Ad;
  }
  Q.Close();
  // Ends the transaction the reading ran in, so that none stays open while the window is idle.
  FSorguBaglantisi->Commit();
  ListeSirala(ListTablolar, FTabloSirasi);
  FVurgulayici->SetTablolar(FTablolar);
  // The cast relies on Olustur having given the completer a QStringListModel. Keywords and table
  // names may simply be joined, as the completer is not told that its model is sorted.
  auto *Model = static_cast<QStringListModel *>(Tamamlayici->model());
  Model->setStringList(SqlKelimeleri() + FTablolar);
}

// Reads the fields of the selected table in the order of their position. Without a selected table
// or a query connection, the field list is just emptied.
void TK_SQLMonitorWF::AlanlariDoldur() {
  FAlanlar.clear();
  const int I = ListTablolar->ItemIndex();
  if (I >= 0 && FSorguBaglantisi) {
    TADQuery Q;
    Q.SetConnection(FSorguBaglantisi.get());
    Q.SQL()->SetText(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                    "WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"));
    // The table name is passed as a parameter, so it needs no quoting, whatever characters it
    // contains.
    Q.Params().Items(0)->SetValue(ListTablolar->Items().Strings(I));
    Q.Open();
    for (; !Q.Eof(); Q.Next())
      FAlanlar << Q.Fields()[0]->AsString().trimmed();
    Q.Close();
    FSorguBaglantisi->Commit();
  }
  ListeSirala(ListAlanlar, FAlanSirasi);
}

// Refills one of the two lists in the given order and remembers that order for the next refill.
// Only a copy is sorted; FTablolar and FAlanlar keep the query's order, which is how code 0 can
// bring it back. Fields read as C, A, B show as A, B, C with 1, as C, B, A with 2 and as C, A, B
// again with 0.
void TK_SQLMonitorWF::ListeSirala(TListBox *AList, int ASira) {
  const bool Tablo = AList == ListTablolar;
  QStringList L = Tablo ? FTablolar : FAlanlar;
  if (ASira == 1)
    std::sort(L.begin(), L.end());
  else if (ASira == 2)
    std::sort(L.begin(), L.end(), std::greater<QString>());
  (Tablo ? FTabloSirasi : FAlanSirasi) = ASira;
  // The selection is remembered by its text, since the row number changes with the order.
  const QString Secili = AList->ItemIndex() >= 0 ? AList->Items().Strings(AList->ItemIndex()) : QString();
  // Clearing and reselecting would otherwise report row changes, and for the table list each of
  // them would query the fields again.
  const QSignalBlocker B(AList);
  AList->Items().Clear();
  for (const QString &S : L)
    AList->Items().Add(S);
  // A name that is no longer in the list gives -1, which leaves nothing selected. After a change
  // of table, a field of the same name is selected again.
  if (!Secili.isEmpty())
    AList->SetItemIndex(int(L.indexOf(Secili)));
}

// Opens the completion list for the word being typed. With the caret behind "SELECT * FROM OD",
// the loop steps back from 16 to 14, where the blank stops it, and the prefix is "OD". Letters,
// digits, underscore and dollar sign belong to a word, which matches the names the highlighter
// recognises apart from letters outside A to Z.
void TK_SQLMonitorWF::TamamlamaAc() {
  // The word before the caret is the prefix; the list opens under the caret.
  QTextCursor C = SQLEdit->textCursor();
  const QString Satir = C.block().text().left(C.positionInBlock());
  qsizetype Bas = Satir.size();
  while (Bas > 0 && (Satir.at(Bas - 1).isLetterOrNumber() || Satir.at(Bas - 1) == QLatin1Char('_') ||
                     Satir.at(Bas - 1) == QLatin1Char('$')))
    --Bas;
  Tamamlayici->setCompletionPrefix(Satir.mid(Bas));
  QRect R = SQLEdit->cursorRect();
  // The rectangle of the caret is very narrow, and the popup takes its width from the rectangle,
  // so a usable width is set.
  R.setWidth(260);
  Tamamlayici->complete(R);
}

// Collects the keys typed in the window and looks for the access word when Enter comes. ASwallow
// is set only when the command is revealed; otherwise the key goes on to the focused control, so
// ordinary typing is not disturbed.
void TK_SQLMonitorWF::TusTopla(QChar AKey, bool &ASwallow) {
  // 1. A pause of a second or more starts the word anew.
  const quint64 Simdi = TusSaati();
  // Each key restarts the measurement, backspace and Enter included. After 999 ms the collected
  // text goes on, after 1000 ms it starts empty.
  if (Simdi - FSonTus >= 1000)
    FTusTamponu.clear();
  FSonTus = Simdi;
  if (AKey == QChar(8)) {
    FTusTamponu.chop(1);
    return;
  }
  if (AKey == QChar(13)) {
    // 2. The access word reveals the execute command, for a holder of MISAFIRA_ADMIN.
    const QString Kelime = YoneticiAraclari::SqlMonitorErisimKelimesi();
    // An empty access word switches the reveal off; without this test, Enter on an empty buffer
    // would match it. Case does not matter. An Enter that does not match leaves the buffer as it
    // is.
    if (!Kelime.isEmpty() && FTusTamponu.toLower() == Kelime.toLower()) {
      FTusTamponu.clear();
      // The right is checked only after the word has matched, so ordinary use of Enter does not
      // trigger the check. Without an FDkGenel the command stays hidden.
      if (FDkGenel && FDkGenel->YetkiKontrol(QStringLiteral("MISAFIRA_ADMIN"), true)) {
        Calistir->SetVisible(true);
        ASwallow = true;
      }
    }
    return;
  }
  if (AKey.isPrint())
    FTusTamponu += AKey;
}

// Opens the typed text as a query and shows the result. The steps after the two checks do not test
// anything again, so they rely on MesajBilgiExit leaving this method when its condition holds.
void TK_SQLMonitorWF::SorguAcExecute() {
  TDkZenvaraGenelCmp *G = FDkGenel ? FDkGenel : gDkZenvaraGenel;
  const QString Metin = SQLEdit->toPlainText();
  // 1.
  G->MesajBilgiExit(Metin.trimmed().isEmpty(),
                    G->_(QStringLiteral("Eksik/Geçersiz bilgi girişi : ")) + G->_(QStringLiteral("SQL Cümlesi")),
                    static_cast<std::uint16_t>(GenelMesajTipi), SQLEdit);
  // 2. Statements that change data belong to the execute command.
  const QString Buyuk = Metin.toUpper();
  // The words are searched as plain letter sequences anywhere in the text, so a select that names
  // a column LASTUPDATE is turned away as well. The upper-case copy serves this test only; the
  // text is sent as typed.
  G->MesajBilgiExit(Buyuk.contains(QLatin1String("UPDATE")) || Buyuk.contains(QLatin1String("DELETE")) ||
                        Buyuk.contains(QLatin1String("INSERT")),
                    G->_(QStringLiteral("SQL Monitör bölümünden sadece sorgulama yapabilirsiniz.")),
                    static_cast<std::uint16_t>(GenelMesajTipi), SQLEdit);
  // 3. The grid detached while the query changes.
  DBGrid1->SetDataSource(nullptr);
  Sonuc_Q->Close();
  StatusBar1->Panels(1)->SetText(QString());
  // A transaction left open by the previous result is ended here, so the new query starts in a
  // fresh one and sees the current data.
  if (FSorguBaglantisi && FSorguBaglantisi->InTransaction())
    FSorguBaglantisi->Rollback();
  Sonuc_Q->SQL()->SetText(Metin);
  {
    Screen->SetCursor(crHourGlass);
    try {
      Sonuc_Q->Open();
      Screen->SetCursor(crDefault);
    } catch (...) {
      Screen->SetCursor(crDefault);
      // After an error the window returns to an empty but working state: query closed, transaction
      // ended, grid attached again. The exception then travels on, so the error is still reported
      // to the user.
      Sonuc_Q->Close();
      if (FSorguBaglantisi && FSorguBaglantisi->InTransaction())
        FSorguBaglantisi->Rollback();
      DBGrid1->SetDataSource(Sonuc_S);
      throw;
    }
  }
  // 4. Captions from the translation of the origin names; amounts in the amount format.
  for (TField *F : Sonuc_Q->Fields()) {
    // A caption that cannot be set must not spoil an opened result, so an error here leaves just
    // that column with its present caption.
    try {
      // The last part of the origin is the bare column name: "CARI.KOD" gives "KOD". A column
      // without an origin, such as a computed one, goes by its field name.
      const QString Ad = F->Origin.isEmpty() ? F->FieldName() : F->Origin.section(QLatin1Char('.'), -1);
      F->SetDisplayLabel(G->_(Ad));
    } catch (const Exception &) {
    }
    if (dynamic_cast<TFloatField *>(F))
      F->DisplayFormat = FTutarFormati;
  }
  // 5.
  DBGrid1->SetDataSource(Sonuc_S);
  if (FKayitSayisiGoster)
    KayitSayisiExecute();
}

// Shows the number of listed rows in the status bar. The query is moved to its end before the
// count is taken, then back to the first row, so the grid's current row is lost. Without an open
// result there is only a message.
void TK_SQLMonitorWF::KayitSayisiExecute() {
  TDkZenvaraGenelCmp *G = FDkGenel ? FDkGenel : gDkZenvaraGenel;
  if (!Sonuc_Q->Active()) {
    G->MesajBilgi(G->_(QStringLiteral("Listelenmiş kayıt bulunamadı.")), static_cast<std::uint16_t>(GenelMesajTipi),
                  btnKayitSayisi);
    return;
  }
  Sonuc_Q->Last();
  StatusBar1->Panels(1)->SetText(QString::number(Sonuc_Q->RecordCount()));
  Sonuc_Q->First();
}

// Runs the typed text as a command on the caller's connection, which is not the read-only one, so
// changes are possible here. A hidden command or a missing connection ends it without a message.
void TK_SQLMonitorWF::CalistirExecute() {
  TDkZenvaraGenelCmp *G = FDkGenel ? FDkGenel : gDkZenvaraGenel;
  if (!Calistir->Visible() || !FBaglanti)
    return;
  const QString Metin = SQLEdit->toPlainText();
  G->MesajBilgiExit(Metin.trimmed().isEmpty(),
                    G->_(QStringLiteral("Eksik/Geçersiz bilgi girişi : ")) + G->_(QStringLiteral("SQL Cümlesi")),
                    static_cast<std::uint16_t>(GenelMesajTipi), SQLEdit);
  // Any answer other than 6 ends the command before anything is sent.
  if (G->MesajYESNO(G->_(QStringLiteral("Devam etmek istiyor musunuz?")), 0, 32) != 6)
    return;
  try {
    FBaglanti->ExecSQL(Metin);
    // The commit stands inside the try block, so a commit that fails is rolled back like a failing
    // statement. The rollback is tried only while a transaction is open, and the error is passed
    // on.
    G->TrsCommit(FBaglanti);
  } catch (...) {
    if (FBaglanti->InTransaction())
      FBaglanti->Rollback();
    throw;
  }
}

// The folder the file dialogs start in, created on demand. "SQL/" is appended directly, so
// IniDizini has to end with a separator. Without a G the path is relative to the working
// directory.
QString TK_SQLMonitorWF::SqlDizini() const {
  TDkZenvaraGenelCmp *G = FDkGenel ? FDkGenel : gDkZenvaraGenel;
  const QString D = (G ? G->IniDizini() : QString()) + QStringLiteral("SQL/");
  QDir().mkpath(D);
  return D;
}

void TK_SQLMonitorWF::DosyaGoster() {
  LabelDosya->SetCaption(FDosyaAdi.isEmpty() ? QStringLiteral("...") : FDosyaAdi);
}

// Returns whether the caller may go on and drop the text. No change or the answer No gives true,
// Cancel gives false, and Yes gives the result of the save, so a save that fails or is called off
// also stops the caller.
bool TK_SQLMonitorWF::DegisiklikSor() {
  if (!FDegisti)
    return true;
  const int Cevap = MessageBox(QStringLiteral("Değişikliği kaydetmek istiyor musunuz?"), QStringLiteral("Soru"),
                               MB_YESNOCANCEL | MB_ICONQUESTION);
  if (Cevap == IDCANCEL)
    return false;
  if (Cevap == IDYES)
    return KaydetExecute();
  return true;
}

void TK_SQLMonitorWF::YeniExecute() {
  if (!DegisiklikSor())
    return;
  SQLEdit->clear();
  FDosyaAdi.clear();
  // Has to follow the clearing of the editor, which sets the flag through textChanged.
  FDegisti = false;
  DosyaGoster();
}

void TK_SQLMonitorWF::YukleExecute() {
  QFileDialog D(this, QString(), SqlDizini(), QStringLiteral("SQL dosyaları (*.sql *.SQL)"));
  D.setFileMode(QFileDialog::ExistingFile);
  D.setAcceptMode(QFileDialog::AcceptOpen);
  if (ExecFileDialog(D, SqlDizini()) != QDialog::Accepted || D.selectedFiles().isEmpty())
    return;
  QFile F(D.selectedFiles().first());
  // If the file cannot be opened, the editor's text, the file name and the changed flag stay as
  // they were.
  if (!F.open(QIODevice::ReadOnly))
    return;
  SQLEdit->setPlainText(QString::fromUtf8(F.readAll()));
  FDosyaAdi = F.fileName();
  FDegisti = false;
  DosyaGoster();
}

// Saves under the current name and returns true only when the file is really written. Without a
// name it passes to FarkliKaydetExecute, which calls back here once a name is set, so the two do
// not call each other endlessly.
bool TK_SQLMonitorWF::KaydetExecute() {
  if (FDosyaAdi.isEmpty())
    return FarkliKaydetExecute();
  // QSaveFile writes to a temporary file and puts it in place at commit, so an earlier file
  // survives a failed save. Commit also reports an error of the preceding write, which is why the
  // write itself is not checked.
  QSaveFile F(FDosyaAdi);
  if (!F.open(QIODevice::WriteOnly))
    return false;
  F.write(SQLEdit->toPlainText().toUtf8());
  if (!F.commit())
    return false;
  // Cleared only after a successful commit; after a failed one the text still counts as changed
  // and the question on closing comes again.
  FDegisti = false;
  return true;
}

bool TK_SQLMonitorWF::FarkliKaydetExecute() {
  QFileDialog D(this, QString(), SqlDizini(), QStringLiteral("SQL dosyaları (*.sql *.SQL)"));
  D.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an ending gets this one: "rapor" is saved as "rapor.SQL", which the
  // filter of the load dialog finds again.
  D.setDefaultSuffix(QStringLiteral("SQL"));
  if (ExecFileDialog(D, SqlDizini()) != QDialog::Accepted || D.selectedFiles().isEmpty())
    return false;
  // The name has to be set before KaydetExecute, which writes to it. If that save fails, the name
  // is emptied again and the next save asks for one.
  FDosyaAdi = D.selectedFiles().first();
  if (!KaydetExecute()) {
    FDosyaAdi.clear();
    return false;
  }
  DosyaGoster();
  return true;
}
