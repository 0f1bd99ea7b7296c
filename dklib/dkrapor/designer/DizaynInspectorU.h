#pragma once
// The property inspector of the report designer: a fixed catalogue of rows (captions in
// Turkish) painted on a paint box, rows of 20 pixels with a caption column of 100 pixels,
// the rows the selected controls have in common, and one editor laid over the selected
// row. A change is written to every selected control; data bindings are NAME=VALUE lines
// of the controls' Hint.
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class TCalcEdit;
class TDizaynAnaF;
class TDkBtnEdit;
class TDkQuickHelpBtn;
class TDkrpComponent;

class TDizaynInspector : public QWidget {
  Q_OBJECT
public:
  TDizaynInspector(TDizaynAnaF *AForm, QWidget *AParent);

  static constexpr int RowHeight = 20;
  static constexpr int CaptionWidth = 100;

  struct TRow {
    QString Caption, Value, Type, Key;
  };
  // The rows drawn last (row n is Rows[n - 1]).
  QList<TRow> Rows;
  QString BoolYes = QStringLiteral("Var"), BoolNo = QStringLiteral("Yok");

  QWidget *PaintBox1;
  QLineEdit *Edit, *EditQrImage, *EditDynamicSQL;
  TCalcEdit *CEdit, *CeInteger;
  TDkBtnEdit *BtnEdit;
  QComboBox *ComboBoolean, *ComboAlignment, *ComboOrientation, *ComboPaperSize, *ComboSysData, *ComboShape,
      *ComboBrush, *ComboPen, *ComboBarcode, *ComboQrBarcode, *ComboClass, *ComboDatabase, *ComboDosya;
  TDkQuickHelpBtn *HelpQrImage, *HelpDynamicSQL;
  // The editor shown over the selected row (nullptr: none).
  QWidget *CurrentEditor = nullptr;

  void SetItemIndex(int ARow);
  void DrawInspector();
  void ForgetEditor();
  // Every selected control has the published property.
  bool CommonProps(const QString &AName) const;
  void PropEditorChange(QWidget *AEditor);
  void BtnEditBtnClick();

  // The shown page's height in pixels over its length in millimetres.
  double PxPerMm() const;

  QPixmap Bitmap;

protected:
  void resizeEvent(QResizeEvent *) override;
  bool eventFilter(QObject *AObject, class QEvent *AEvent) override;

private:
  TDizaynAnaF *FForm;
  bool FPressed = false;
  int FLastY = 0;
  QList<TDkrpComponent *> Targets() const;
  void AddRow(const QString &ACaption, const QString &AValue, const QString &AType, const QString &AKey);
  QWidget *EditorFor(const TRow &ARow) const;
  void FillEditor(QWidget *AEditor, const TRow &ARow);
  void WriteHintToAll(const QString &AHint);
  void RebuildDocument();
  QComboBox *MakeCombo(const char *AName, const QStringList &AItems);
};

// The stored enumeration name of a list editor's item index, and back (-1 when unknown).
QString DzEnumName(const QString &AType, int AIndex);
int DzEnumIndex(const QString &AType, const QString &AName);
// Reading and writing a property by key (dotted keys reach the sub-objects).
QVariant DzGetProp(const TDkrpComponent *AComponent, const QString &AKey);
void DzSetProp(TDkrpComponent *AComponent, const QString &AKey, const QVariant &AValue);
// The stored picture value (Picture.Data) of an image: the graphic class's name with its
// length byte, then the PNG file.
struct TDkrpValue;
class QImage;
TDkrpValue DzPictureData(const QImage &AImage);
// Whether a component has a published property of that name (the model's properties and
// the ones the report classes publish that the model keeps in the stream).
bool DzHasProp(const TDkrpComponent *AComponent, const QString &AName);
