#pragma once
// TD_Genel: Tanitor's data module, made by the main block before the main form. It holds
// the program's one database connection Zenvara_DB with its transaction Zenvara_Tr, the
// general query Genel_Q, the main form's button images and the tray icon with its menu
// ("Programı Aç", "Çıkış").
#include "platform/vcl/Component.h"

#include <QObject>
#include <QString>

class TADTransaction;
class TDkAdConnection;
class TDkAdQuery;
class TImageList;
class TMenuItem;
class TPopupMenu;
class TRxTrayIcon;

class TD_Genel : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TD_Genel(TComponent *AOwner = nullptr);
  ~TD_Genel() override;
  QString ClassName() const override { return QStringLiteral("TD_Genel"); }

  // Driver "IB", no login prompt, its own transaction.
  TDkAdConnection *Zenvara_DB = nullptr;
  TADTransaction *Zenvara_Tr = nullptr;
  // Macro expansion off.
  TDkAdQuery *Genel_Q = nullptr;
  TImageList *ImageList1 = nullptr;
  TRxTrayIcon *JvTrayIcon1 = nullptr;
  TPopupMenu *PopupMenu1 = nullptr;
  // "Programı Aç": shows the main form and switches the tray icon off.
  TMenuItem *P1 = nullptr;
  // "Çıkış": posts WM_CLOSE to the main form.
  TMenuItem *k1 = nullptr;
};

extern TD_Genel *D_Genel;
