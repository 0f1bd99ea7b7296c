#include "tanitor/D_GenelU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/ADConnection.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TrayIcon.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Messages.h"
#include "tanitor/ProgramSimgesiU.h"
#include "tanitor/TanitorGenelU.h"

#include <QApplication>
#include <QStyle>

TD_Genel *D_Genel = nullptr;

namespace {

// The program's main form (the data module is made before it, so it is looked up when
// needed).
TForm *AnaForm() { return Application ? dynamic_cast<TForm *>(Application->MainForm()) : nullptr; }

// "Programı Aç": the main form comes back and the tray icon goes.
void ProgramiAc(TRxTrayIcon *ATray) {
  if (TForm *F = AnaForm())
    F->Show();
  ATray->SetActive(false);
}

} // namespace

TD_Genel::TD_Genel(TComponent *AOwner) : TComponent(AOwner) {
  SetName(QStringLiteral("D_Genel"));

  // The one database connection and its own transaction.
  Zenvara_DB = new TDkAdConnection(this);
  Zenvara_DB->SetName(QStringLiteral("Zenvara_DB"));
  Zenvara_DB->SetDriverName(QStringLiteral("IB"));
  Zenvara_DB->LoginPrompt = false;
  Zenvara_Tr = new TADTransaction(this);
  Zenvara_Tr->SetName(QStringLiteral("Zenvara_Tr"));
  Zenvara_Tr->SetConnection(Zenvara_DB);
  Zenvara_DB->SetTransaction(Zenvara_Tr);

  Genel_Q = new TDkAdQuery(this);
  Genel_Q->SetName(QStringLiteral("Genel_Q"));
  Genel_Q->SetConnection(Zenvara_DB);
  Genel_Q->SetTransaction(Zenvara_Tr);
  Genel_Q->ResourceOptions.MacroExpand = false;

  // The main form's button images, in the order of its toolbar: pause, resume, settings,
  // hide, about, close, list.
  ImageList1 = new TImageList(this);
  ImageList1->SetName(QStringLiteral("ImageList1"));
  ImageList1->SetSize(24, 24);
  if (auto *Stil = QApplication::style())
    for (const QStyle::StandardPixmap P :
         {QStyle::SP_MediaPause, QStyle::SP_MediaPlay, QStyle::SP_FileDialogDetailedView, QStyle::SP_TitleBarMinButton,
          QStyle::SP_MessageBoxInformation, QStyle::SP_DialogCloseButton, QStyle::SP_FileDialogListView})
      ImageList1->AddIcon(Stil->standardIcon(P));

  // The tray icon and its menu.
  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
  P1 = new TMenuItem(this);
  P1->SetName(QStringLiteral("P1"));
  P1->SetCaption(QStringLiteral("Programı Aç"));
  P1->OnClick = [this](TObject *) { ProgramiAc(JvTrayIcon1); };
  PopupMenu1->Items()->Add(P1);
  k1 = new TMenuItem(this);
  k1->SetName(QStringLiteral("k1"));
  k1->SetCaption(QStringLiteral("Çıkış"));
  k1->OnClick = [](TObject *) {
    // The main form's own close sequence decides.
    if (TForm *F = AnaForm())
      PostMessage(F->Handle(), WM_CLOSE, 0, 0);
  };
  PopupMenu1->Items()->Add(k1);

  JvTrayIcon1 = new TRxTrayIcon(this);
  JvTrayIcon1->SetName(QStringLiteral("JvTrayIcon1"));
  JvTrayIcon1->SetPopupMenu(PopupMenu1);
  JvTrayIcon1->OnDblClick = [this](TObject *) { ProgramiAc(JvTrayIcon1); };
  JvTrayIcon1->SetHint(Tanitor::AnaFormBasligi());
  JvTrayIcon1->SetIcon(Tanitor::ProgramSimgesi());
}

TD_Genel::~TD_Genel() {
  if (D_Genel == this)
    D_Genel = nullptr;
}
