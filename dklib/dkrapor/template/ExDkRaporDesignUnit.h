#pragma once
// TExDkRaporDesign_F: the design tool of Word/Writer templates. The report component
// shows it (not modally, always on top, one program-wide instance) for a template file:
// the template opens in its word processor (an empty one is made first for a name with
// "~1~"), and the window lists the report's field catalogue group by group and data set
// by data set, so that the user copies key phrases to the clipboard and pastes them into
// the document. The window does not write into the document.
#include "dklib/dkrapor/template/dkWordUnit.h"
#include "platform/ui/Forms.h"

#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TADMemTable;
class TDataSource;
class TDKRXDBGrid;
class TDkGenelCmp;
class TDkRapor;

class TExDkRaporDesign_F : public TForm {
  Q_OBJECT
public:
  explicit TExDkRaporDesign_F(TComponent *AOwner = nullptr);
  ~TExDkRaporDesign_F() override;
  QString ClassName() const override { return QStringLiteral("TExDkRaporDesign_F"); }

  TDkRapor *DkRaporCmp() const { return FDkRaporCmp; }
  void SetDkRaporCmp(TDkRapor *Value);
  QString FileName() const { return FFileName; }
  void SetFileName(const QString &Value);
  TWordTip WordTip() const { return FWordTip; }

  // The catalogue and its filtering.
  void LoadCatalogue();
  void AddCatalogueEntry(const QString &AGroup, const QString &AGroupText, const QString &ATable,
                         const QString &ATableText, const QString &AField, const QString &AFieldText);
  // The key of the current field row with the mark ("", "@", "#", "$").
  QString KeyText(const QString &AMark) const;
  void CopyKey(const QString &AMark);
  void CopySelectedKeys();
  void SelectAll();
  void SelectNone();
  void StayOnTopClick(QPushButton *AButton);
  void ViewClick(QPushButton *AButton);
  void KucultClick();
  void HelpClick();

  TADMemTable *RxGrup = nullptr, *RxTable = nullptr, *RxT = nullptr;
  TDataSource *RxGrup_S = nullptr, *RxTable_S = nullptr, *RxT_S = nullptr;
  TDKRXDBGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DKRXDBGrid1 = nullptr;
  QTabWidget *PageControl1 = nullptr;
  QWidget *ScrollBox1 = nullptr;
  QPushButton *btnCopy = nullptr, *btnSecilenleriGonder = nullptr, *btnHepsiniSec = nullptr,
              *btnSecimiKaldir = nullptr, *btnStayOnTop = nullptr, *btnNormal = nullptr, *btnKisaGorunum = nullptr,
              *btnNormalGorunum = nullptr, *btnKucult = nullptr, *btnHelp = nullptr, *sButton1 = nullptr;
  QToolButton *btnDuzen = nullptr;
  QMenu *PopupMenu1 = nullptr;
  QLabel *lblBeta = nullptr;
  QWidget *PnlHelp = nullptr;
  QPlainTextEdit *MemoHelp = nullptr;

protected:
  void DoClose(TCloseAction &Action) override;
  void DoShow() override;

private:
  TDkRapor *FDkRaporCmp = nullptr;
  TDkGenelCmp *FDkGenelCmp = nullptr;
  std::unique_ptr<TDkGenelCmp> FOwnGenel;
  QString FFileName;
  TWordTip FWordTip = wtOOWord;
  bool FLoading = false;
  QString Tr(const QString &AText) const;
  void GroupScrolled();
  void TableScrolled();
};

// The program-wide instance (nullptr when none is shown).
extern TExDkRaporDesign_F *ExDkRaporDesign_F;
// The report component's design of a template: shows the program-wide instance for it.
void DkWordFieldPicker(TDkRapor *ARapor, const QString &AFileName);
// The help text of the picker (lines).
QStringList DkWordPickerHelpLines();
