#pragma once
// TK_DkAnaMenuDeskGenel2F: the desktop menu's companion form, never shown itself. It holds the
// desktop's popup menus, the "Yeni Kısayol" window (commands of the main menu not yet on the
// desktop, searched through a filtered memory table) and the panels the desktop pops up: the
// contents of a folder and the properties of a folder.
#include "platform/ui/Forms.h"

#include <QPoint>
#include <QColor>
#include <QPointer>

#include <functional>

class QSlider;
class TADMemTable;
class TButton;
class TDKAnaMenuDesktop2;
class TDKAnaMenuDesktopItem;
class TDkPopup;
class TEdit;
class TLabel;
class TListBox;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TTimer;

class TK_DkAnaMenuDeskGenel2F : public TForm {
  Q_OBJECT
public:
  explicit TK_DkAnaMenuDeskGenel2F(TDKAnaMenuDesktop2 *ADesktop);
  ~TK_DkAnaMenuDeskGenel2F() override;
  QString ClassName() const override { return QStringLiteral("TK_DkAnaMenuDeskGenel2F"); }

  TPopupMenu *PopupMenu1 = nullptr;
  TMenuItem *YeniKisayolEkle1 = nullptr, *Y1 = nullptr, *N5 = nullptr;
  TPopupMenu *PopupMenuItem = nullptr;
  TMenuItem *A1 = nullptr, *S1 = nullptr, *N1 = nullptr, *KlasorSecenekler = nullptr;
  TPanel *PanelMENU = nullptr;
  TEdit *EditLOCATE = nullptr;
  TListBox *JvImageListBox1 = nullptr;
  TButton *sBitBtn1 = nullptr, *sBitBtn2 = nullptr;
  TADMemTable *MainMenuT = nullptr;
  TTimer *Timer1 = nullptr;
  TDkPopup *DkPopup1 = nullptr;
  TPanel *PanelFolder = nullptr;
  TLabel *LabelKlasorBos = nullptr;
  TListBox *EasyListview1 = nullptr;
  TPopupMenu *PopupMenuFolderItem = nullptr;
  TMenuItem *S2 = nullptr;
  TPanel *PanelFolderSettings = nullptr;
  TEdit *EditKlasorAdi = nullptr;
  TListBox *ListViewFolderIconList = nullptr;
  TButton *sSpeedButton1 = nullptr;
  TPanel *PanelSimgeSize = nullptr;
  QSlider *TrackBarItemSize = nullptr; // 70..140
  QSlider *TrackBarFontSize = nullptr; // 8..40
  TButton *ColorSelectFontColor = nullptr;
  // The colour chooser of "Yazı Rengi" (empty: the colour dialog); an invalid colour keeps it.
  std::function<QColor(QWidget *AParent, const QColor &ACurrent)> RenkSec;

  QPoint Pnt;          // screen point where the desktop's popup menu was opened
  QString EdiTextUP;   // the search text in its comparison form
  TForm *FormMenuEkleme = nullptr;
  // The icon the icon popup menu was opened on.
  QPointer<TDKAnaMenuDesktopItem> PopupItem;

  void PopupMenu1Popup(const QPoint &AScreen);
  void PopupMenuItemPopup(TDKAnaMenuDesktopItem *AItem);
  void YeniKisayolEkle1Click();
  void Y1Click();
  void KlasorSeceneklerClick();
  void FolderOnClick();
  void ListeDoldur();
  void N5Click();
  // Each popup window made for a panel: rounded corners (ellipses of 10 pixels for the size
  // settings, 20 for the other panels), white, 230 of 255 opaque.
  void DkPopup1PopupCreate(TObject *Sender);

private:
  // A panel popped up at a screen point moved back inside the work area of its monitor.
  void PanelGoster(TPanel *APanel, const QPoint &APoint);
  TDKAnaMenuDesktop2 *Desktop() const { return FDesktop; }
  QString Tr(const QString &AText) const;
  void Timer1Timer();
  void sBitBtn1Click();
  void sBitBtn3Click();
  void TrackBarItemSizeUserChange();
  void EasyListviewCalistir();
  void S2Click();
  TDKAnaMenuDesktop2 *FDesktop;
  QPointer<TDKAnaMenuDesktopItem> FKlasor; // the folder whose contents are shown
};
