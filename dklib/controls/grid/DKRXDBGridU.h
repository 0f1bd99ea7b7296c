#pragma once
// TDKRXDBGrid: the data grid of the lists, reports and cards, on the grid base TDBGrid
// (platform/ui/DBGrids.h) and its dataset model.
//
// What it adds to the base:
// - hooks: when its data source is set (or the grid finishes loading) it keeps the
//   dataset's BeforeClose and the data source's OnDataChange and installs its own, and
//   gives both back when destroyed. Before the dataset closes it builds the selected-rows
//   filter code, unbinds and hides its in-cell editors, runs the kept handler and lets the
//   summary footer drop its boxes; on a data change it runs the kept handler first, then
//   recalculates the footer when the record count changed (exceptions swallowed);
// - cell colouring: odd records whose background is clWhite or clWindow get the alternate
//   colour 0x00FFE9D2 unless the form handles OnGetCellParams; highlighted cells take the
//   highlight colours; the form's handler runs last;
// - sorting through Dk_Sorter (filter action, sort combo, descending check box): a title
//   click on a field whose origin is in the combo's field list selects it in the combo,
//   sets the check box from the sort marker and runs the filter action;
// - in-cell editors over the focused cell: a date editor for date fields and for date-time
//   fields outside TStampControlsList whose column has not 99 drop-down rows, a time editor
//   for time fields and for timestamp columns with 99 drop-down rows, a check box for the
//   fields of BoolControlsList, a drop-down list for the fields of Dk_ComboList
//   ("FIELD=Shown|stored|Shown|stored"); they hand Up, Down, Enter and Tab back to the grid;
// - arithmetic entry in float cells (12*3+4 stores 40) through the general component's
//   ExecuteMathScript, the field's own text setter and valid characters kept and restored;
// - keys: Ctrl+End swallowed unless KeyVK_END, Ctrl+C copies a non-blank cell text,
//   Ctrl+numpad minus/plus narrows the column or fits every column (read-only grids), F2
//   and typing hand the key to the cell's editor, Enter follows the custom Enter order;
// - the summary footer (DkSummaryFooterU.h) in the band the grid base keeps free under the
//   cells through the drawing-information message.
#include "dklib/controls/DkDBEditU.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QTableView>

#include <memory>
#include <vector>

class TDkGenelCmp;
class TAction;
class TStatusBar;
class TDKRXDBGrid;
class TDkSummaryFooter;
class TDkFooterCalcEdit;
class TTimer;

namespace DKRXDBGrid {
// Options of the grid itself: Export_Graphics offers the chart report in the grid's menu.
enum TDkOption : unsigned { Export_Graphics = 1u << 0 };
// Which grid popup the settings form shows.
enum TDkGridPopupMenuType { gptFullMenu, gptExcel };
// The calculation of a footer box.
enum TMathType { mtnone, mttoplami, mtortlamasi, mtsayisi, mtmax, mtmin };
// The role of a detail grid.
enum TDKDBGridDGType { dgtDetail, dgtSubTotal, dgtHeader };
} // namespace DKRXDBGrid
using TDkOptions = unsigned;

// The link to the form's sort controls; complete when all three are set and the grid has
// a data source with a dataset.
class TDkDBGridSorter {
public:
  explicit TDkDBGridSorter(TDKRXDBGrid *AGrid);
  TAction *FilterAction() const;
  void SetFilterAction(TAction *AValue);
  // The form's sort combo: one origin (TABLE.COLUMN) per item in its FieldList.
  TDkLangComboBox *SortCombo() const;
  void SetSortCombo(TDkLangComboBox *AValue);
  TCheckBox *DescCheck() const;
  void SetDescCheck(TCheckBox *AValue);
  bool Complete() const;

private:
  TDKRXDBGrid *FGrid;
  TComponentRef<TAction> FFilterAction;
  TComponentRef<TDkLangComboBox> FSortCombo;
  TComponentRef<TCheckBox> FDescCheck;
};

// A footer calculation named at design time.
class TDk_SummaryFooterCollection;
class TDk_SummaryFooterCollectionItem {
public:
  explicit TDk_SummaryFooterCollectionItem(TDk_SummaryFooterCollection *ACollection) : FCollection(ACollection) {}
  QString FieldName() const { return FFieldName; }
  // Stored trimmed and upper-cased; a name another item has raises
  // "\"NAME\" adında item mevcuttur.".
  void SetFieldName(const QString &AValue);
  DKRXDBGrid::TMathType MathType = DKRXDBGrid::mtnone;
  QString DisplayName() const;
  int Index() const;

private:
  TDk_SummaryFooterCollection *FCollection;
  QString FFieldName;
};

class TDk_SummaryFooterCollection {
public:
  int Count() const { return int(FItems.size()); }
  TDk_SummaryFooterCollectionItem *Items(int AIndex) const { return FItems.at(size_t(AIndex)).get(); }
  TDk_SummaryFooterCollectionItem *Add() { return Insert(Count()); }
  TDk_SummaryFooterCollectionItem *Insert(int AIndex);
  void Clear() { FItems.clear(); }
  // Compared case-blind over ASCII letters, trimmed; AExcept is not counted.
  bool DoesNameExist(const QString &AName, const TDk_SummaryFooterCollectionItem *AExcept = nullptr) const;
  // Case-blind; the last match wins; nullptr when none.
  TDk_SummaryFooterCollectionItem *FindItem(const QString &AItemName) const;

private:
  friend class TDk_SummaryFooterCollectionItem;
  std::vector<std::unique_ptr<TDk_SummaryFooterCollectionItem>> FItems;
};

// A detail grid of the spreadsheet output with details.
class TDetailGrids;
class TDetailGrid {
public:
  explicit TDetailGrid(TDetailGrids *ACollection) : FCollection(ACollection) {}
  TDKRXDBGrid *Grid() const { return FGrid; }
  void SetGrid(TDKRXDBGrid *AValue);
  DKRXDBGrid::TDKDBGridDGType GridType = DKRXDBGrid::dgtDetail;
  QString Name;
  QString DisplayName() const;
  int Index() const;

private:
  TDetailGrids *FCollection;
  TComponentRef<TDKRXDBGrid> FGrid{nullptr};
};

class TDetailGrids {
public:
  int Count() const { return int(FItems.size()); }
  TDetailGrid *Items(int AIndex) const { return FItems.at(size_t(AIndex)).get(); }
  TDetailGrid *Add() { return Insert(Count()); }
  TDetailGrid *Insert(int AIndex);
  void Clear() { FItems.clear(); }

private:
  friend class TDetailGrid;
  std::vector<std::unique_ptr<TDetailGrid>> FItems;
};

// The in-cell check box of the fields in BoolControlsList: checked and unchecked values
// ("True"/"False" for a Boolean field, "1"/"0" for others); Caption2 "A;B" shows A while
// checked and B while unchecked.
class TDkDGCheckBox : public TCheckBox {
  Q_OBJECT
  Q_PROPERTY(QString Caption2 READ Caption2 WRITE SetCaption2)
public:
  TDkDGCheckBox(TComponent *AOwner, TDKRXDBGrid *AGrid);
  ~TDkDGCheckBox() override;
  QString ClassName() const override { return QStringLiteral("TDkDGCheckBox"); }
  TDKRXDBGrid *Grid() const { return FGrid; }
  TDataSource *DataSource() const;
  void SetDataSource(TDataSource *AValue);
  QString DataField() const;
  void SetDataField(const QString &AValue);
  TField *Field() const;
  QString ValueChecked = QStringLiteral("True");
  QString ValueUnchecked = QStringLiteral("False");
  QString Caption2() const { return FCaption2; }
  void SetCaption2(const QString &AValue);

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;
  bool focusNextPrevChild(bool ANext) override;
  void nextCheckState() override;

private:
  void ShowField();
  void ShowCaption();
  TComponentRef<TDKRXDBGrid> FGrid{this};
  std::unique_ptr<TFieldDataLink> FLink;
  QString FCaption2;
  bool FShowing = false;
};

// The in-cell date editor of date fields and of date-time fields (see the grid): Up and
// Down write the typed date and go back to the grid with the key, Enter (the calendar
// closed) writes it and moves the grid on with Tab; leaving it while the record is being
// edited writes a date and clears the field for a blank or invalid one.
class TDkDGDateEdit : public TDBDateEdit {
  Q_OBJECT
public:
  TDkDGDateEdit(TComponent *AOwner, TDKRXDBGrid *AGrid);
  QString ClassName() const override { return QStringLiteral("TDkDGDateEdit"); }
  TDKRXDBGrid *Grid() const { return FGrid; }

protected:
  void UpdateData() override;
  void keyPressEvent(QKeyEvent *AEvent) override;
  bool focusNextPrevChild(bool ANext) override;

private:
  TComponentRef<TDKRXDBGrid> FGrid{this};
};

// The in-cell time editor of time fields and of timestamp columns with 99 drop-down rows:
// Up and Down go back to the grid with the key, Enter moves the grid on with Tab.
class TDkDGTimeEdit : public TDkDBTimeEdit {
  Q_OBJECT
public:
  TDkDGTimeEdit(TComponent *AOwner, TDKRXDBGrid *AGrid);
  QString ClassName() const override { return QStringLiteral("TDkDGTimeEdit"); }
  TDKRXDBGrid *Grid() const { return FGrid; }

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;
  bool focusNextPrevChild(bool ANext) override;

private:
  TComponentRef<TDKRXDBGrid> FGrid{this};
};

// The in-cell drop-down list of the fields in Dk_ComboList: shows Items, stores the
// matching entry of Values; a stored value the list lacks is drawn as it stands.
class TDkDGComboBox : public TDkDBComboBox {
  Q_OBJECT
public:
  TDkDGComboBox(TComponent *AOwner, TDKRXDBGrid *AGrid);
  QString ClassName() const override { return QStringLiteral("TDkDGComboBox"); }
  TDKRXDBGrid *Grid() const { return FGrid; }

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;
  bool focusNextPrevChild(bool ANext) override;

private:
  TComponentRef<TDKRXDBGrid> FGrid{this};
};

// The corner button's widget (see TDKRXDBGrid::CornerButton).
class TDkGridCorner : public QWidget {
public:
  explicit TDkGridCorner(TDKRXDBGrid *AGrid);

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
  TDKRXDBGrid *FGrid;
};

class TDKRXDBGrid : public TDBGrid {
  Q_OBJECT
  Q_PROPERTY(QString About READ About WRITE SetAbout)
  Q_PROPERTY(bool KeyVK_END READ KeyVK_END WRITE SetKeyVK_END)
  Q_PROPERTY(bool UseXPThemes READ UseXPThemes WRITE SetUseXPThemes)
  Q_PROPERTY(bool BooleanEditor READ BooleanEditor WRITE SetBooleanEditor)
  Q_PROPERTY(int Dk_Options READ Dk_OptionsInt WRITE SetDk_OptionsInt)
  Q_PROPERTY(QString DK_IniEkParam READ DK_IniEkParam WRITE SetDK_IniEkParam)
  Q_PROPERTY(bool DefaultPopupMenu READ DefaultPopupMenu WRITE SetDefaultPopupMenu)
  Q_PROPERTY(bool GridSaveMD5 READ GridSaveMD5 WRITE SetGridSaveMD5)
  Q_PROPERTY(QString F_FieldOrigin READ F_FieldOrigin WRITE SetF_FieldOrigin)
  Q_PROPERTY(QString F_FilterGroup READ F_FilterGroup WRITE SetF_FilterGroup)
  Q_PROPERTY(bool HideScroll READ HideScroll WRITE SetHideScroll)
  Q_PROPERTY(bool Dk_CustomTabOrder READ Dk_CustomTabOrder WRITE SetDk_CustomTabOrder)
  Q_PROPERTY(bool Dk_SummaryFooter READ Dk_SummaryFooter WRITE SetDk_SummaryFooter)
  Q_PROPERTY(bool Dk_SummaryFooterEnabled READ Dk_SummaryFooterEnabled WRITE SetDk_SummaryFooterEnabled)
  Q_PROPERTY(bool Dk_KeyDownSearchEnabled READ Dk_KeyDownSearchEnabled WRITE SetDk_KeyDownSearchEnabled)
public:
  explicit TDKRXDBGrid(TComponent *AOwner = nullptr);
  ~TDKRXDBGrid() override;
  QString ClassName() const override { return QStringLiteral("TDKRXDBGrid"); }

  // The component's version text; writing it does nothing.
  QString About() const { return QStringLiteral("s1.09"); }
  void SetAbout(const QString &) {}

  void SetDataSource(TDataSource *AValue);

  // False: Ctrl+End is swallowed by the grid (on large queries it would fetch every row).
  bool KeyVK_END() const { return FKeyVK_END; }
  void SetKeyVK_END(bool AValue) { FKeyVK_END = AValue; }
  // Themed drawing of titles and cells.
  bool UseXPThemes() const { return FUseXPThemes; }
  // Fixed columns also switch the drawing: themed without, classic with them.
  void SetFixedCols(int AValue) override;
  void SetUseXPThemes(bool AValue) { FUseXPThemes = AValue; }
  // Boolean fields edited with an in-cell check box.
  bool BooleanEditor() const { return FBooleanEditor; }
  void SetBooleanEditor(bool AValue) { FBooleanEditor = AValue; }
  TDkOptions Dk_Options() const { return FDk_Options; }
  void SetDk_Options(TDkOptions AValue) { FDk_Options = AValue; }
  TStatusBar *StatusBar() const;
  void SetStatusBar(TStatusBar *AValue);
  QString DK_IniEkParam() const { return FDK_IniEkParam; }
  // A new suffix puts the design layout back, then writes the new design copy and applies
  // the user's layout under the new names (RaporGridSakla2); the same one does nothing.
  void SetDK_IniEkParam(const QString &AValue);
  TDetailGrids &DK_DetailGrid() { return FDetailGrids; }
  bool DefaultPopupMenu() const { return FDefaultPopupMenu; }
  // False takes the program-wide grid menu off the grid when it is the one assigned.
  void SetDefaultPopupMenu(bool AValue);
  bool GridSaveMD5() const { return FGridSaveMD5; }
  void SetGridSaveMD5(bool AValue) { FGridSaveMD5 = AValue; }
  TStringList &BoolControlsList() { return FBoolControlsList; }
  TStringList &TStampControlsList() { return FTStampControlsList; }
  QString F_FieldOrigin() const { return FF_FieldOrigin; }
  void SetF_FieldOrigin(const QString &AValue) { FF_FieldOrigin = AValue; }
  QString F_FilterGroup() const { return FF_FilterGroup; }
  void SetF_FilterGroup(const QString &AValue) { FF_FilterGroup = AValue; }
  DKRXDBGrid::TDkGridPopupMenuType Dk_PopupMenuType() const { return FDk_PopupMenuType; }
  void SetDk_PopupMenuType(DKRXDBGrid::TDkGridPopupMenuType AValue) { FDk_PopupMenuType = AValue; }
  bool HideScroll() const { return FHideScroll; }
  void SetHideScroll(bool AValue);
  TStringList &Dk_ComboList() { return FDk_ComboList; }
  bool Dk_CustomTabOrder() const { return FDk_CustomTabOrder; }
  void SetDk_CustomTabOrder(bool AValue) { FDk_CustomTabOrder = AValue; }
  TDkDBGridSorter &Dk_Sorter() { return *FSorter; }
  bool Dk_SummaryFooter() const { return FDk_SummaryFooter; }
  void SetDk_SummaryFooter(bool AValue);
  bool Dk_SummaryFooterEnabled() const { return FDk_SummaryFooterEnabled; }
  void SetDk_SummaryFooterEnabled(bool AValue) { FDk_SummaryFooterEnabled = AValue; }
  bool Dk_KeyDownSearchEnabled() const { return FDk_KeyDownSearchEnabled; }
  void SetDk_KeyDownSearchEnabled(bool AValue) { FDk_KeyDownSearchEnabled = AValue; }
  TDk_SummaryFooterCollection &Dk_SummaryFooterMT() { return FSummaryFooterMT; }

  // The general component that gives the grid folders, translation and messages.
  TDkGenelCmp *DkGenel1() const { return FDkGenel1; }
  void SetDkGenel1(TDkGenelCmp *AValue);

  TNotifyEvent OnCustomize;
  TNotifyEvent OnCustomizePanel;

  // The alternate row colour (clNone switches the colouring off).
  TColor AlternateColor() const { return FAlternateColor; }

  // The custom Enter order: the field names in the order Enter visits them, and whether
  // the order file switched it on.
  TStringList &TabOrderList() { return FTabOrderList; }
  void SetTabOrderOn(bool AValue) { FTabOrderOn = AValue; }
  // True when the order file switched the custom order on and Dk_CustomTabOrder allows it.
  bool GetIsCustomTabOrder() const { return FTabOrderOn && FDk_CustomTabOrder; }

  // --- Layout files in the user's grid folder (DKRXDBGridLayout.cpp, DkGridFileU.h).
  // Writes the layout (an ".ini" name: that old file is deleted, the layout goes to ".agr").
  void Save(const QString &FileName);
  // Reads a layout; a blank name reads the user's one.
  void Load(const QString &FileName);
  // The fingerprinted layout, then OnCustomize.
  void LoadMD5();
  QString GetColumnsMD5() const;
  // "<Form class>_<name><suffix>.ini" and "..._o.ini" (empty without DkGenel1).
  QString GetIniFileNameUser() const;
  QString GetIniFileNameOrj() const;
  // "<Form class>_<MD5>_<name><suffix>.ini", where the layout commands save with GridSaveMD5.
  QString GetIniFileNameMD5() const;
  QString GetTabOrderFileName() const;
  // Writes the design copy, applies the user's layout and fires OnCustomize.
  void RaporGridSakla2();
  // Reads the custom Enter order file (TabOrderList and whether it is on).
  void LoadCustomTabOrder();
  // From the last load of the user's layout: FIELD=1 or FIELD=0 per column section.
  TStringList &UserColVisibleList() { return FUserColVisible; }

  // --- Dialogs (CustomizeFormU, DKDG_FindDialogU, DKDG_TabOrderU).
  // The customise dialog for an active dataset; on OK fires OnCustomize and saves the
  // user's layout.
  void Customize();
  // The find dialog (also Ctrl+F) for an active dataset, shown beside the form.
  void ExecuteFindDialog();
  // The tab-order dialog (not for a read-only grid); on OK the custom Enter order is
  // saved and read back.
  void ExecuteTabOrderDialog();

  // --- Outputs (DkGridOutputU); each needs an active dataset.
  // The spreadsheet output: DosyaDurum 1 a text for the spreadsheet, 3 the same for the
  // office suite's spreadsheet, any other value a workbook; ExcelSifreStr enciphers the
  // cells. MMSize is not used.
  void ExcelAktar(const QString &DosyaAdi, double MMSize, int DosyaDurum, const QString &ExcelSifreStr = QString());
  // DosyaAdi + ".xml" and DosyaAdi + ".html", opened through the shell.
  void ExportToXML(const QString &DosyaAdi);
  void HTMLAktar(const QString &DosyaAdi);
  // The rows as an HTML text for a mail body (empty without an active dataset).
  QString MailHTMLAktar();
  // The list report of chosen fields (Dk_SecCiktiU), for a grid with a data source.
  void SeciliCikti();

  // Has no effect (the forms call it when they are prepared).
  void RaporGridSakla() {}
  // Every field counts as visible for the user.
  bool GetUserColVisible(const QString &) const { return true; }
  // The last selected-rows filter code when the grid has a dataset, AFilterGroup is
  // F_FilterGroup and F_FieldOrigin is not blank; otherwise empty.
  QString GetSelectedFilterCode(const QString &AFilterGroup) const;
  // Builds that code from the selected rows: " AND ORIGIN IN (-1,k1,k2...)".
  void SetSelectedFilterCode();

  // Footer boxes: by field name case-blind; by exact name (nullptr for a blank one); the
  // exact box's value (0 when none).
  TDkFooterCalcEdit *GetCalcEdit(const QString &AFieldName) const;
  TDkFooterCalcEdit *GetSummaryFooterCalcEdit(const QString &AFieldName) const;
  double GetSummaryFooterValue(const QString &AFieldName) const;
  TDkSummaryFooter *SummaryFooter() const { return FFooter.get(); }

  // The in-cell editors; the date, time and drop-down editors are made on the first call.
  TDkDGDateEdit *DGDateEdit() const;
  TDkDGTimeEdit *DGTimeEdit() const;
  TDkDGCheckBox *DGCheckBox() const { return FCheckBox; }
  TDkDGComboBox *DGComboBox() const;

  // The blink timer (2000 ms, disabled; made on first call) and its flag.
  TTimer *GetTimerDrawCell();
  bool DrawCellIsBlink() const { return FBlink; }

  // Fits every column to the widest text of up to 100 records around the current one.
  void FitColumnWidths();

  void Loaded() override;

  // The "::" button over the top-left cell: it opens the column-visibility popup of the
  // grid settings form (K_DkRxDBGridGenelU.h). Pressed from the mouse-down until the popup
  // closes; painted only for gptFullMenu grids with titles.
  QWidget *CornerButton() const { return FCorner; }
  bool CornerPressed() const { return FCornerPressed; }
  void SetCornerPressed(bool AValue);
  // Whether the corner acts as a button (the settings form exists, the grid has its
  // indicator) and whether it is painted as one (titles on too, gptFullMenu).
  bool CornerActive() const;
  bool CornerPainted() const;

protected:
  void GetCellParams(TField *AField, TFont &AFont, TColor &ABackground, bool AHighlight) override;
  void TitleClick(TColumn *AColumn) override;
  void DrawColumnCell(const QRect &ARect, int ADataCol, TColumn *AColumn, TGridDrawState AState) override;
  void ColExit() override;
  bool CanEditCell(TField *AField) override;
  void KeyDown(WORD &AKey, TShiftState AShift) override;
  void LinkActive(bool AValue) override;
  void keyPressEvent(QKeyEvent *AEvent) override;
  void updateGeometries() override;
  // Blob and memo cells: an HTML text opens in the browser, any other in the memo panel.
  void DblClick() override;

private:
  friend class TDkGridCorner;
  friend class TDkSummaryFooter;
  void InstallHooks();
  void RemoveHooks();
  void DataSetBeforeClose(TDataSet *ADataSet);
  void DataChange(TObject *Sender, TField *Field);
  // The in-cell editors made so far.
  std::vector<TControl *> Editors() const;
  template <class T> T *HiddenEditor(T *AEditor);
  template <class T> T *EditorMadeOnce(TComponentRef<T> &ARef, bool &AMade) const;
  void HideEditors(bool AUnbind);
  void PlaceEditorsLater();
  void PlaceEditors();
  // The editor a cell of the column gets (nullptr: the grid's own), and the shown editor
  // bound to the selected field that can take the focus.
  TControl *EditorOfCell(TColumn *AColumn, TField *AField) const;
  TControl *EditorOfSelectedField() const;
  void UnhookMathField();
  bool KeyPressToEditor(QChar AKey);
  void NextCustomColumn();
  void WmOzelIslemler(TMessage &AMessage);
  int Dk_OptionsInt() const { return static_cast<int>(FDk_Options); }
  void SetDk_OptionsInt(int AValue) { FDk_Options = static_cast<TDkOptions>(AValue); }

  bool FKeyVK_END = true;
  bool FUseXPThemes = true;
  bool FBooleanEditor = true;
  TDkOptions FDk_Options = 0;
  QString FDK_IniEkParam;
  TDetailGrids FDetailGrids;
  bool FDefaultPopupMenu = true;
  bool FGridSaveMD5 = false;
  TStringList FBoolControlsList;
  TStringList FTStampControlsList;
  QString FF_FieldOrigin, FF_FilterGroup;
  DKRXDBGrid::TDkGridPopupMenuType FDk_PopupMenuType = DKRXDBGrid::gptFullMenu;
  bool FHideScroll = false;
  TStringList FDk_ComboList;
  bool FDk_CustomTabOrder = false;
  std::unique_ptr<TDkDBGridSorter> FSorter;
  bool FDk_SummaryFooter = false;
  bool FDk_SummaryFooterEnabled = true;
  bool FDk_KeyDownSearchEnabled = true;
  TDk_SummaryFooterCollection FSummaryFooterMT;
  TColor FAlternateColor = 0x00FFE9D2;
  TStringList FTabOrderList;
  TStringList FUserColVisible;
  bool FTabOrderOn = false;
  QString FSelectedFilterCode;
  bool FBlink = false;
  bool FPlacePending = false;
  bool FLoaded = false;
  QWidget *FCorner = nullptr;
  bool FCornerPressed = false;

  // The hooked dataset and data source with their kept handlers.
  TDataSetNotifyEvent FKeptBeforeClose;
  std::function<void(TObject *, TField *)> FKeptDataChange;
  bool FHookedDataSetOwn = false, FHookedSourceOwn = false;

  // The field hooked for arithmetic entry, with its own text setter and characters.
  std::function<void(TField *, const QString &)> FKeptSetText;
  QString FKeptValidChars;

  std::unique_ptr<TDkSummaryFooter> FFooter;
  TTimer *FBlinkTimer = nullptr;
  // The editors placed on the grid's parent go when it goes, which may be first; the check
  // box belongs to the form, which may free it first.
  mutable TComponentRef<TDkDGDateEdit> FDateEdit{this};
  mutable TComponentRef<TDkDGTimeEdit> FTimeEdit{this};
  TComponentRef<TDkDGCheckBox> FCheckBox{this};
  mutable TComponentRef<TDkDGComboBox> FComboBox{this};
  mutable bool FDateEditMade = false, FTimeEditMade = false, FComboBoxMade = false;
  TComponentRef<TStatusBar> FStatusBar{this};
  TComponentRef<TField> FMathField{this};
  TComponentRef<TDataSet> FHookedDataSet{this};
  TComponentRef<TDataSource> FHookedSource{this};
  TComponentRef<TDkGenelCmp> FDkGenel1{this};
  // The application's focus changes reach the grid until its destructor: the base
  // widget's destructor moves the focus away when the grid's own members are gone.
  QMetaObject::Connection FFocusChanges;
};
