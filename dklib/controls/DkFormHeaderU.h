#pragma once
// TDKFormHeader: the title band at the top of the program's forms. It shows the form's
// title in a large font over a horizontal colour gradient from StartColor (left) to
// EndColor (right); a double click runs OnDblClick (the open-form routine sets it to switch
// the form between maximised and normal).
//
// A new header stands aligned to the top, 30 pixels high, with a lowered bevel; the title
// font is MS Sans Serif 14 pt bold in white. A header of height 0 that is hidden takes no
// room (the panel dialogs hide their header so).
//
// At its left end it draws the image ImageIndex of ImageList (the menu item's image when
// MenuItem is set), or with ElipsCiz a small circle in EndColor when there is no image; the
// title then starts after the image (or the circle). Freeing the image list or the menu
// item clears the property; replacing, adding or removing images of the list repaints the
// header. Once loaded from its form, the header's skin section is "TOOLBAR". Under an active
// skin manager no gradient is drawn (the skin's face stays) and the title takes the skin's
// font colour of the header's section, unless the skin gives clFuchsia (no colour).
#include "platform/ui/ExtCtrls.h"

#include <QColor>
#include <QFont>

#include <cstdint>

class QPainter;
class TImageList;
class TMenuItem;

class TDKFormHeader : public TPanel {
  Q_OBJECT
  Q_PROPERTY(QString Title READ Title WRITE SetTitle)
  Q_PROPERTY(QString About READ About WRITE SetAbout)
public:
  explicit TDKFormHeader(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDKFormHeader"); }

  QString Title() const { return FTitle; }
  // A different text is stored, repainted and announced through OnTitleChange.
  void SetTitle(const QString &AValue);
  QColor StartColor() const { return FStartColor; }
  void SetStartColor(const QColor &AValue);
  QColor EndColor() const { return FEndColor; }
  void SetEndColor(const QColor &AValue);
  // The title's font (its colour is TitleFontColor).
  QFont TitleFont() const { return FTitleFont; }
  void SetTitleFont(const QFont &AValue);
  QColor TitleFontColor() const { return FTitleFontColor; }
  void SetTitleFontColor(const QColor &AValue);
  QString About() const { return FAbout; }
  void SetAbout(const QString &AValue) { FAbout = AValue; }

  TImageList *ImageList() const { return FImageList; }
  void SetImageList(TImageList *AValue);
  int ImageIndex() const { return FImageIndex; }
  // A different index is stored, repainted and announced through OnImageIndexChange.
  void SetImageIndex(int AValue);
  TMenuItem *MenuItem() const { return FMenuItem; }
  // Takes the item's image index and its caption without ampersands as the title.
  void SetMenuItem(TMenuItem *AValue);
  bool ElipsCiz() const { return FElipsCiz; }
  void SetElipsCiz(bool AValue);
  // The image drawn: the menu item's when one is set, else ImageIndex (-1: none).
  int EffectiveImageIndex() const;

  // Takes the title colour and the gradient colours of AHeader; with AImageAktar also its
  // image list and image index (without the change events).
  void AssignComponent(const TDKFormHeader *AHeader, bool AImageAktar = false);
  // The component's description lines.
  static QString GetTanim();

  // Where the title is drawn: its left edge and the top of its text line.
  QPoint TitlePosition() const;
  // The title as it is drawn: whole, or cut short with "…" where a control on the header
  // to its right (a form's tool bar) begins.
  QString ShownTitle() const;

  TNotifyEvent OnDblClick;
  TNotifyEvent OnTitleChange;
  TNotifyEvent OnImageIndexChange;

protected:
  void Loaded() override;
  void paintEvent(QPaintEvent *AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent *AEvent) override;

private:
  // The colour bands of the face, drawn into R.
  void PaintBands(QPainter &AP, const QRect &R) const;
  QColor FStartColor;
  QColor FEndColor;
  QString FTitle;
  QFont FTitleFont;
  QColor FTitleFontColor{Qt::white};
  QString FAbout = QStringLiteral("s1.02");
  QMetaObject::Connection FImageLink; // the list's changes repaint the header
  TComponentRef<TImageList> FImageList{this, [this] { update(); }};
  int FImageIndex = -1;
  TComponentRef<TMenuItem> FMenuItem{this, [this] { update(); }};
  bool FElipsCiz = false;
  // Whether an image is drawn at the left end.
  bool DrawsImage() const;
};
