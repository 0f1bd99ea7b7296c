#pragma once
// TK_DkAnaMenuDeskGenelF: the first-generation desktop menu's companion form, never shown
// itself. It holds the desktop's popup menu and the "Yeni Kısayol" panel, shown modally: a
// grid of the main-menu commands not yet on the desktop, searched through a filtered memory
// table.
#include "platform/ui/Forms.h"

#include <QPoint>
#include <QString>

class TADMemTable;
class TButton;
class TDataSource;
class TDKAnaMenuDesktop;
class TDKRXDBGrid;
class TEdit;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TTimer;

class TK_DkAnaMenuDeskGenelF : public TForm {
  Q_OBJECT
public:
  explicit TK_DkAnaMenuDeskGenelF(TDKAnaMenuDesktop *ADesktop);
  ~TK_DkAnaMenuDeskGenelF() override;
  QString ClassName() const override { return QStringLiteral("TK_DkAnaMenuDeskGenelF"); }

  TPopupMenu *PopupMenu1 = nullptr;
  TMenuItem *YeniKisayolEkle1 = nullptr;
  TMenuItem *KisayoluSil1 = nullptr; // hidden, without handler
  TPanel *PanelMENU = nullptr;
  TPanel *Panel2 = nullptr;
  TLabel *Label1 = nullptr;
  TEdit *EditLOCATE = nullptr;
  TDKRXDBGrid *DKRXDBGrid1 = nullptr;
  TPanel *sPanel2 = nullptr;
  TButton *sBitBtn1 = nullptr, *sBitBtn2 = nullptr;
  TADMemTable *MainMenuT = nullptr;
  TDataSource *MainMenuS = nullptr;
  TTimer *Timer1 = nullptr;

  QPoint Pnt;        // screen point where the popup menu was opened
  QString EdiTextUP; // the search text, upper-cased

  // Opening the popup menu at a screen point.
  void PopupMenu1Popup(const QPoint &AScreen);
  // "Yeni Kısayol Ekle": the list, the modal panel and, on "Ekle", the icon at Pnt.
  void YeniKisayolEkle1Click();

private:
  QString Tr(const QString &AText) const;
  void Timer1Timer();
  void sBitBtn1Click();
  TDKAnaMenuDesktop *FDesktop;
};
