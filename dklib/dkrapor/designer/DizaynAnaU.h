#pragma once
// TDizaynAnaF: the report designer. It edits one designed report (".dkrp", or a report of
// the file database named "database:<name>") on its design surface: band reports (pages,
// bands and printable controls) or text reports (pages, bands and character-cell labels).
// Toolbox, file commands, pages, the component list, the script, the property inspector
// at the left and the layout commands. The report component's Dizayn shows it modally.
#include "platform/ui/Forms.h"

#include <QList>
#include <QString>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QScrollBar;
class QStatusBar;
class QTabBar;
class QToolBar;
class QToolButton;
class QWidget;
class TDizaynInspector;
class TDizaynStage;
class TDkGenelCmp;
class TDkRapor;
class TDkrpComponent;
class TQuickRep;
class TZReport;
struct TDzCatalogue;

class TDizaynAnaF : public TForm {
  Q_OBJECT
  // The report's file, which a run started while the designer is open uses.
  Q_PROPERTY(QString Filename MEMBER Filename)
public:
  explicit TDizaynAnaF(TComponent *AOwner = nullptr);
  ~TDizaynAnaF() override;
  QString ClassName() const override { return QStringLiteral("TDizaynAnaF"); }

  // The open designer (one at a time), nullptr when none.
  static TDizaynAnaF *Current();

  // --- State.
  int FItemIndex = 0;
  int FPropCount = 0;
  QString Kaydedilsinmi;
  TDkRapor *FDkRaporComponent = nullptr;
  TQuickRep *ActiveReport = nullptr;
  TZReport *ActiveZReport = nullptr;
  QString Filename;
  TDkGenelCmp *DkGenel = nullptr;
  bool Modified = false;

  // The document: the pages and the script memo (owned).
  TComponent *Document() const { return FDocument.get(); }
  // The toolbox templates (Tag -100, never saved).
  TComponent *Templates() const { return FTemplates.get(); }
  QList<TDkrpComponent *> Pages() const;
  // The shown page (ActiveReport or ActiveZReport).
  TDkrpComponent *ActivePage() const;

  // --- Controls (named as the form names them).
  TDizaynStage *DsnStage1;
  TDizaynInspector *Inspector;
  QTabBar *TabControl1;
  QComboBox *ComboBox1;
  QLabel *LblSecili;
  QWidget *Panel5;
  QScrollBar *ScrollBarH, *ScrollBarV;
  QStatusBar *StatusBar1;
  QToolBar *ToolBarMain, *ToolBarAlignment, *DsnPanel1;
  QToolButton *ArrowButton1;
  // Toolbox buttons in the table's order, and their template names.
  QList<QToolButton *> ToolboxButtons;
  QAction *ActYeniRapor, *ActYeniTextRapor, *ActYeniFatura, *ActYeniTextFatura, *ActDosyaAc, *ActKaydet,
      *ActFarkliKaydet, *ActKapat, *ActOnizleme, *ActYeniSayfa, *ActSayfaSil, *ActEtiketAyarla, *ActScript,
      *ActKopyala, *ActKes, *ActYapistir, *ActSil, *ActOneGetir, *ActArkayaGonder, *ActKarakterNo, *ActCetvel,
      *ActKilavuz;
  QList<QAction *> AlignmentActions;

  // The field catalogue of the database editor (filled on its first use, kept with the form).
  TDzCatalogue *Catalogue() const { return FCatalogue.get(); }

  // --- Operations.
  QString _(const QString &AText) const;
  void MesajBilgi(const QString &AText);
  void SetModified() { Modified = true; }
  void NewReport(bool ZRpt);
  bool IsZReport() const;
  bool IsFatura() const;
  QPoint GetZReportSize(TZReport *Report) const;
  void ZReportDuzenle();
  void TabControlDuzenle();
  void TabControl1Change();
  void AddComponentsCombo();
  void DeleteMessage();
  // Sizes the surface to the active page + 20 and recomputes the scroll bars.
  void SizeStage();
  void ScrollBarDuzenle();

  // The commands.
  bool YeniRapor(bool AText = false);
  bool YeniFatura(bool AText = false);
  void DosyaAc();
  bool Kaydet();
  bool FarkliKaydet();
  void Onizleme();
  void YeniSayfa();
  void SayfaSil();
  void EtiketAyarla();
  void ScriptDuzenle();
  void Align(int ACommand);
  void OtomatikKarakterNo();
  void OneGetir(bool AFront);
  void SetGrid(bool ASnap);
  void SetRuler(bool AShow);

  // Loads the surface from a plain file (false and a message when it cannot be read).
  bool LoadFromFile(const QString &AFileName);
  // Writes the document whole to a plain file.
  void SaveToFile(const QString &AFileName);
  // The save prompt of close, new and open: false when the command stops.
  bool AskSave();

protected:
  void DoShow() override;
  void wheelEvent(class QWheelEvent *E) override;
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  std::unique_ptr<TComponent> FDocument;
  std::unique_ptr<TComponent> FTemplates;
  std::unique_ptr<TDzCatalogue> FCatalogue;
  bool FProtectActive = true;
  bool FSuppressDeleteMessage = false;
  bool FLoaded = false;

  void CreateTemplates();
  void BuildForm();
  void AfterLoad();
  TDkrpComponent *CreatePage(bool AText, const QString &AName);
  void YeniSayfaOf(bool AText);
  bool SaveDatabase();
  // Names in the status bar the selected controls that lie outside their band's printable
  // area.
  void UyariGoster();
  // The size and place the window opens with (DoShow).
  void SizeToPage();
  QSize FMadeSize; // the size the window was made with (a caller's resize changes it)
  void ShowFilename();
  void KeyDown(WORD &Key, TShiftState Shift);
  void SelectionChanged();
  bool DeleteQuery(TDkrpComponent *AComponent);
  void CloseQuery(bool &CanClose);
};

// The designer's hook of the report component: shows the form modally on the file.
void DizaynAnaDesign(TDkRapor *ARapor, const QString &AFileName);
