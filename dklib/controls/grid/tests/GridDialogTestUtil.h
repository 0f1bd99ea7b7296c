#pragma once
// What the tests of the grid's dialogs share: a form with a grid over a memory table of
// guests (BLKODU, ADI, SEHIR, TUTAR, TARIH), a general component that knows a user (so the
// grid has its layout files), and a driver that works through the modal windows the code
// under test opens, one step after the other.
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/MemData.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace GridDialogTest {

struct TGuest {
  int Kod;
  const char *Adi;
  const char *Sehir;
  double Tutar;
};

// The guests of the table, in order.
inline const std::vector<TGuest> &Guests() {
  static const std::vector<TGuest> G = {
      {1, "Ali Veli", "Ankara", 10},      {2, "Ayşe Kaya", "İzmir", 20},     {3, "Mehmet Ist", "Bursa", 30},
      {4, "Zeynep Demir", "İSTANBUL", 40}, {5, "Can Yılmaz", "Antalya", 50}, {6, "Ece Ak", "istanbul", 60},
  };
  return G;
}

class TGuestF : public TForm {
public:
  QString ClassName() const override { return QStringLiteral("TF_MisafirF"); }
  explicit TGuestF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("F_MisafirF"));
    resize(620, 300);
    Table = new TADMemTable(this);
    Table->FieldDefs().Add(QStringLiteral("BLKODU"), ftInteger);
    Table->FieldDefs().Add(QStringLiteral("ADI"), ftWideString, 40);
    Table->FieldDefs().Add(QStringLiteral("SEHIR"), ftWideString, 30);
    Table->FieldDefs().Add(QStringLiteral("TUTAR"), ftFloat);
    Table->FieldDefs().Add(QStringLiteral("TARIH"), ftDate);
    Table->CreateDataSet();
    for (const TGuest &G : Guests())
      Table->AppendRecord({G.Kod, QString::fromUtf8(G.Adi), QString::fromUtf8(G.Sehir), G.Tutar,
                           EncodeDate(2026, 1, G.Kod)});
    Table->First();
    Source = new TDataSource(this);
    Source->SetDataSet(Table);
    Grid = new TDKRXDBGrid(this);
    Grid->SetName(QStringLiteral("Grid1"));
    Grid->SetParent(this);
    Grid->SetBounds(0, 0, 600, 280);
    const char *Titles[] = {"Kodu", "Adı", "Şehir", "Tutar", "Tarih"};
    for (int I = 0; I < Table->Fields().Count(); ++I) {
      TColumn *C = Grid->Columns().Add();
      C->SetFieldName(Table->Fields()[I]->FieldName());
      C->Title().SetCaption(QString::fromUtf8(Titles[I]));
    }
    Grid->SetDataSource(Source);
  }
  TADMemTable *Table;
  TDataSource *Source;
  TDKRXDBGrid *Grid;
};

// The guests' form with its grid on AGenel, shown (the caller checks that it is visible).
inline std::unique_ptr<TGuestF> ShownGuestForm(TDkGenelCmp &AGenel) {
  auto F = std::make_unique<TGuestF>(nullptr);
  F->Grid->SetDkGenel1(&AGenel);
  F->Show();
  Testing::WaitFor([&] { return F->isVisible(); });
  return F;
}

// The field names of the grid's columns, hidden ones in brackets.
inline QStringList ColumnLayout(TDBGrid *AGrid) {
  QStringList R;
  for (int I = 0; I < AGrid->Columns().Count(); ++I) {
    TColumn *C = AGrid->Columns().Items(I);
    R << (C->Visible() ? C->FieldName() : QLatin1Char('[') + C->FieldName() + QLatin1Char(']'));
  }
  return R;
}

// The lines of a list box.
inline QStringList ListItems(const TListBox *AList) {
  QStringList R;
  for (int I = 0; I < AList->count(); ++I)
    R << AList->item(I)->text();
  return R;
}

inline void Click(QWidget *AButton) { QTest::mouseClick(AButton, Qt::LeftButton); }

// The text of a message box form (its "Message" label), empty for other windows.
inline QString MessageBoxText(QWidget *AWindow) {
  auto *L = AWindow ? AWindow->findChild<QLabel *>(QStringLiteral("Message")) : nullptr;
  return L ? L->text() : QString();
}

// Works through modal windows: each step names the window it waits for (Accepts) and
// what to do with it (Act). The action runs from a fresh event of its own, so that a
// modal window it opens in turn can be driven by the next step. A window still open a
// second after the steps are done, or when the driver gives up on a step after three
// seconds, is closed, so that a failing test cannot hang.
struct TModalStep {
  std::function<bool(QWidget *)> Accepts;
  std::function<void(QWidget *)> Act;
};

class TModalSteps {
public:
  explicit TModalSteps(std::initializer_list<TModalStep> ASteps) : FSteps(ASteps) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
    FTimer.start(5);
  }
  ~TModalSteps() { FTimer.stop(); }
  bool Done() const { return FSteps.empty(); }
  bool TimedOut = false;

private:
  void Tick() {
    QWidget *W = QApplication::activeModalWidget();
    if (!W || W == FActedOn)
      return;
    // A form that has its answer stays up until its modal loop has ended (later on a busy
    // machine): it is not taken for the next step.
    if (auto *F = dynamic_cast<TForm *>(W); F && F->ModalResult() != mrNone)
      return;
    if (++FTries > (FSteps.empty() ? 200 : 600)) {
      TimedOut = !FSteps.empty();
      if (auto *D = qobject_cast<QDialog *>(W))
        D->done(0);
      else if (auto *F = dynamic_cast<TForm *>(W))
        F->SetModalResult(mrCancel);
      return;
    }
    if (FSteps.empty() || !FSteps.front().Accepts(W))
      return;
    auto Act = FSteps.front().Act;
    FSteps.pop_front();
    FTries = 0;
    // The same window is not taken twice in a row while the action is on its way.
    FActedOn = W;
    QTimer::singleShot(0, W, [this, Act, W] {
      FActedOn = nullptr;
      Act(W);
    });
  }
  std::deque<TModalStep> FSteps;
  QTimer FTimer;
  int FTries = 0;
  QPointer<QWidget> FActedOn;
};

// A step for a visible form (or dialog) of class T.
template <class T> TModalStep On(std::function<void(T *)> AAct) {
  return {[](QWidget *W) {
            auto *F = dynamic_cast<T *>(W);
            return F && F->isVisible();
          },
          [AAct](QWidget *W) { AAct(dynamic_cast<T *>(W)); }};
}

// A step for a message box: AAct gets its text.
inline TModalStep OnMessageBox(std::function<void(TForm *, const QString &)> AAct) {
  return {[](QWidget *W) { return !MessageBoxText(W).isEmpty(); },
          [AAct](QWidget *W) { AAct(dynamic_cast<TForm *>(W), MessageBoxText(W)); }};
}

// The workbook as LibreOffice reads it: converted to CSV (cells as shown).
inline QStringList WorkbookCells(const QString &AFile) {
  const QString Dir = Testing::Home() + QStringLiteral("csv");
  QDir().mkpath(Dir);
  QProcess P;
  P.start(QStringLiteral("soffice"),
          {QStringLiteral("--headless"), QStringLiteral("--norestore"),
           QStringLiteral("-env:UserInstallation=file://") + Testing::Home() + QStringLiteral("lo-profile"),
           QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
           QStringLiteral("--outdir"), Dir, AFile});
  if (!P.waitForFinished(180000))
    return {QStringLiteral("soffice did not finish")};
  const QByteArray Csv = ReadFileBytes(Dir + QLatin1Char('/') + QFileInfo(AFile).completeBaseName() + QStringLiteral(".csv"));
  QStringList L = QString::fromUtf8(Csv).split(QLatin1Char('\n'));
  for (QString &S : L)
    S.remove(QLatin1Char('\r'));
  if (!L.isEmpty() && L.last().isEmpty())
    L.removeLast();
  return L;
}

} // namespace GridDialogTest
