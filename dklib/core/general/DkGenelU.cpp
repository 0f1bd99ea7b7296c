// The general component: creation, copy, destruction and its message window.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/general/DkAdminUserBase.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/general/FileSearchU.h"
#include "platform/rtl/SyncObjs.h"
#include "platform/vcl/Screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QWidget>

using namespace DkAdminUser;
using namespace DkGenel;

// Program-wide copies of database traits: SetDBIsUnicode writes this one together with the
// component's own field, and SetComponentWL writes the sequence flag below. With several
// components alive, the last call decides the value.
bool gDkDBIsUnicode = false;
bool gDkMSSQLSequence = false;

// Non-owning pointers. The first component constructed claims this one, and each destructor resets
// only the pointers that still refer to the object being destroyed.
TDkGenelCmp *gDkGenelCmp = nullptr;
TDkZenvaraGenelCmp *gDkZenvaraGenel = nullptr;
TDkZenvaraGenelCmp *gDkZenvaraGenel2 = nullptr;

// The hooks live in a function-local static, created on the first call, so code that fills them
// during static initialisation does not depend on the order in which units are initialised. The
// reference lets callers change the shared set.
TDkGenelFormHooks &DkGenelFormHooks() {
  static TDkGenelFormHooks Hooks;
  return Hooks;
}

namespace {
// Addresses up to this value name no routine.
constexpr uintptr_t MaxNoCodeAddress = 0xFFFF;
} // namespace

// ---------------------------------------------------------------------------------------
// TDkGenelCmp

TDkGenelCmp::TDkGenelCmp(TComponent *AOwner) : TComponent(AOwner) {
  // The window procedure captures this, so the window must be deallocated before the object ends;
  // the destructor does that ahead of its other clean-up.
  Handle = AllocateHWnd([this](TMessage &Msg) { WndProc(Msg); });
  SoruSor = true;
  Yetki_SQLLikeYY = true;
  TouchScreen = false;
  AU_FormCreateTimeStep = false;
  FileImageIconList = std::make_unique<TStringList>();
  ThreadCriticalSec = std::make_unique<TCriticalSection>();
  FileSearch = nullptr;
  // A later component never replaces the first. Derived components register here too, since this
  // constructor runs for them as well.
  if (!gDkGenelCmp)
    gDkGenelCmp = this;
}

// Order matters here: the window closes first so that no queued message can reach WndProc while
// the records and members behind it are being freed.
TDkGenelCmp::~TDkGenelCmp() {
  Destroying();
  if (Handle) {
    DeallocateHWnd(Handle);
    Handle = 0;
  }
  // Records still queued: their messages go nowhere once the window is gone.
  for (TCallProcRec *Rec : FPendingCallProcRecs)
    delete Rec;
  FPendingCallProcRecs.clear();
  // The member is cleared before the delete, so nothing that runs during the action's destruction
  // can reach it through this component.
  if (ActionDBFieldStr) {
    TComponent *Action = ActionDBFieldStr;
    ActionDBFieldStr = nullptr;
    delete Action;
  }
  // The final hook runs only if the init hook completed in SetComponent. The flag drops first, so
  // the pair cannot be closed twice.
  if (FInputContextMenuInit) {
    FInputContextMenuInit = false;
    if (DkGenelFormHooks().InputContextMenuFinal)
      DkGenelFormHooks().InputContextMenuFinal(this);
  }
  FileImageIconList.reset();
  ThreadCriticalSec.reset();
  // The library's units must not reach a component that is gone.
  if (gDkGenelCmp == this)
    gDkGenelCmp = nullptr;
}

void TDkGenelCmp::SetDBIsUnicode(bool AValue) {
  FDBIsUnicode = AValue;
  gDkDBIsUnicode = AValue;
}

// Runs when a component that was given to FreeNotification is being destroyed. The tests are
// independent ifs, not an else chain, because one component may fill several roles and then every
// matching pointer must be cleared.
void TDkGenelCmp::Notification(TComponent *AComponent, TOperation AOperation) {
  TComponent::Notification(AComponent, AOperation);
  if (AOperation != opRemove)
    return;
  // The shared components of the main form may go before the general component.
  if (AComponent == ActionDBFieldStr)
    ActionDBFieldStr = nullptr;
  if (AComponent == DBNavigator16)
    DBNavigator16 = nullptr;
  if (AComponent == DBNavigator32)
    DBNavigator32 = nullptr;
  if (AComponent == BalloonHint)
    BalloonHint = nullptr;
  if (AComponent == Master_DB)
    Master_DB = nullptr;
  if (AComponent == K_FiltreForm)
    K_FiltreForm = nullptr;
  if (AComponent == MainActionList)
    MainActionList = nullptr;
  if (AComponent == ServerTimer)
    ServerTimer = nullptr;
  // Both sides are compared as TObject, the base they share, so that the addresses are comparable.
  if (static_cast<TObject *>(AComponent) == static_cast<TObject *>(TabMenu))
    TabMenu = nullptr;
  if (DkAdminUser && AComponent == static_cast<TComponent *>(DkAdminUser))
    DkAdminUser = nullptr;
  if (FileSearch && AComponent == static_cast<TComponent *>(FileSearch))
    FileSearch = nullptr;
}

// Stores references without taking ownership and asks the listed components to report their
// destruction, which Notification turns into null pointers. It may be called again: references and
// captions are replaced, while the action and the input context menu are set up only if they are
// not there yet.
void TDkGenelCmp::SetComponent(TComponent *BalloonHintA, TFileSearch *FileSearchA,
                               TComponent *DBNavigator16A, TComponent *DBNavigator32A,
                               TComponent *MasterDBA, TComponent *AFiltreForm,
                               TDkAdQuery *AOzelAlanQuery, TFiltreDateType DBDateTypeA,
                               TComponent *MainActionListA, TDkAdminUserBase *ADkAdminUser) {
  BalloonHint = BalloonHintA;
  FileSearch = FileSearchA;
  DBNavigator16 = DBNavigator16A;
  DBNavigator32 = DBNavigator32A;
  Master_DB = MasterDBA;
  K_FiltreForm = AFiltreForm;
  OzelAlanQuery = AOzelAlanQuery;
  DBDateType = DBDateTypeA;
  MainActionList = MainActionListA;
  DkAdminUser = ADkAdminUser;
  for (TComponent *C : {BalloonHint, DBNavigator16, DBNavigator32, Master_DB, K_FiltreForm,
                        MainActionList, static_cast<TComponent *>(DkAdminUser),
                        static_cast<TComponent *>(FileSearch)})
    if (C)
      C->FreeNotification(this);

  // Add receives the address of AU_FormCreateTimeStep, not its value, so this component's field is
  // tied to the option. The default false matches the value set in the constructor.
  if (DkAdminUser) {
    DkAdminUser->SetFileName(IniDizini() + "AdminUser.dkf");
    DkAdminUser->Add(QStringLiteral("FORMCREATE_TIMESTEP"), QStringLiteral("Form Açılış Zamanlarını Hesapla"), false,
                     auVtBoolean, &AU_FormCreateTimeStep);
  }

  // The cast gives null both for a missing navigator and for one without the caption interface, so
  // either case skips the captions.
  if (auto *Nav = dynamic_cast<IDkNavigatorCaptions *>(DBNavigator32)) {
    // The position in the array is the button index: 0 gets "İlk Kayıt", 9 gets "Yenile". The loop
    // bound of 10 must change together with the array.
    static const char *const Captions[] = {"İlk Kayıt", "Önceki", "Sonraki", "Son Kayıt", "Ekle",
                                           "Sil",       "Düzenle", "Kaydet", "Vazgeç",    "Yenile"};
    for (int I = 0; I < 10; ++I)
      Nav->SetButtonCaption(I, _(QString::fromUtf8(Captions[I])));
  }

  InstallWaitCursor();

  // Created once and kept over repeated calls. If the action is destroyed elsewhere, Notification
  // clears the pointer, which spares the destructor a second delete and lets the next call create
  // a new one.
  if (MainActionList && !ActionDBFieldStr && DkGenelFormHooks().CreateActionDBFieldStr) {
    ActionDBFieldStr = DkGenelFormHooks().CreateActionDBFieldStr(this, MainActionList);
    if (ActionDBFieldStr)
      ActionDBFieldStr->FreeNotification(this);
  }

  if (!FInputContextMenuInit && DkGenelFormHooks().InputContextMenuInit) {
    DkGenelFormHooks().InputContextMenuInit(this);
    // Set after the hook returns, so an init that raises leaves no final call owed.
    FInputContextMenuInit = true;
  }
}

void TDkGenelCmp::InstallWaitCursor() {
  // The program's wait cursor is the system's animated wait cursor; without a screen
  // object (a program without its application object) the cursor stays as it is.
  if (Screen && QGuiApplication::instance())
    Screen->SetCursors(crDkWait, QCursor(Qt::WaitCursor));
}

// Copies settings only. The window, the queued records, the component references and switches such
// as TouchScreen and SoruSor stay those of the target. A null source or the object itself changes
// nothing.
void TDkGenelCmp::Assign(TDkGenelCmp *ADkGenel) {
  if (!ADkGenel || ADkGenel == this)
    return;
  DBDateType = ADkGenel->DBDateType;
  DatabaseType = ADkGenel->DatabaseType;
  DBUserName = ADkGenel->DBUserName;
  DBPassword = ADkGenel->DBPassword;
  DBCharSet = ADkGenel->DBCharSet;
  DBCollate = ADkGenel->DBCollate;
  FDBIsUnicode = ADkGenel->FDBIsUnicode; // the field only: gDkDBIsUnicode stays
  DBServer = ADkGenel->DBServer;
  Yetkili = ADkGenel->Yetkili;
  YetkiliDuzeyi = ADkGenel->YetkiliDuzeyi;
  MesajTipi = ADkGenel->MesajTipi;
  DBPath = ADkGenel->DBPath;
  ServerDate = ADkGenel->ServerDate;
  BaslangicSure = ADkGenel->BaslangicSure;
  FormGosterimTipi = ADkGenel->FormGosterimTipi;
  VeritabaniDilIslemi = ADkGenel->VeritabaniDilIslemi;
  LoginUserName = ADkGenel->LoginUserName;
  LoginUserPass = ADkGenel->LoginUserPass;
  PersonelAdi = ADkGenel->PersonelAdi;
  PersonelSoyadi = ADkGenel->PersonelSoyadi;
  PersonelDahili = ADkGenel->PersonelDahili;
  PersonelBlKodu = ADkGenel->PersonelBlKodu;
  Server_ExeSurum = ADkGenel->Server_ExeSurum;
  ProgramTuru = ADkGenel->ProgramTuru;
  ProgramSurum = ADkGenel->ProgramSurum;
  Server_UpdatePort = ADkGenel->Server_UpdatePort;
  IsSetupFileExists = ADkGenel->IsSetupFileExists;
}

// Defers a call until the window handles its messages. AObject and ASender are kept as plain
// pointers, so both must still be alive at that time.
void TDkGenelCmp::PostCallProcRec(TCallProcCode ACode, TObject *AObject, TObject *ASender) {
  auto Rec = std::make_unique<TCallProcRec>();
  Rec->Code = ACode;
  Rec->Object = AObject;
  Rec->Sender = ASender;
  // Ownership passes to the pending set only after a successful post. If posting fails, the record
  // is freed on return and the call is dropped without notice.
  if (PostMessage(Handle, WM_CALLPROCREC, reinterpret_cast<WPARAM>(Rec.get()), 0))
    FPendingCallProcRecs.insert(Rec.release());
}

// The variant for a closure. WndProc looks at Proc only when Code is null, so Code is left
// untouched here. An empty AProc is still queued, then freed without a call.
void TDkGenelCmp::PostCallProcRec(TNotifyEvent AProc, TObject *ASender) {
  auto Rec = std::make_unique<TCallProcRec>();
  Rec->Proc = std::move(AProc);
  Rec->Sender = ASender;
  if (PostMessage(Handle, WM_CALLPROCREC, reinterpret_cast<WPARAM>(Rec.get()), 0))
    FPendingCallProcRecs.insert(Rec.release());
}

void TDkGenelCmp::WndProc(TMessage &Msg) {
  switch (Msg.Msg) {
  case WM_CALLPROC: {
    // LParam holds the routine and WParam its object; this component is the sender. A value of
    // 0xFFFF is ignored, 0x10000 is the lowest that is called.
    const auto Code = static_cast<uintptr_t>(Msg.LParam);
    if (Code > MaxNoCodeAddress)
      reinterpret_cast<TCallProcCode>(Code)(reinterpret_cast<TObject *>(Msg.WParam), this);
    break;
  }
  case WM_CALLPROCREC: {
    auto *Raw = reinterpret_cast<TCallProcRec *>(Msg.WParam);
    if (!Raw)
      break;
    // Taken out of the set before the call, because the destructor deletes whatever is still in it
    // and would otherwise free this record a second time if the routine destroys the component.
    FPendingCallProcRecs.erase(Raw);
    // Freed in any case, also when the call raises.
    std::unique_ptr<TCallProcRec> Rec(Raw);
    // Three outcomes: a Code above 0xFFFF is called, a null Code falls back to Proc, and a Code
    // from 1 to 0xFFFF runs nothing, even if Proc is set.
    if (reinterpret_cast<uintptr_t>(Rec->Code) > MaxNoCodeAddress)
      Rec->Code(Rec->Object, Rec->Sender);
    else if (!Rec->Code && Rec->Proc)
      Rec->Proc(Rec->Sender);
    break;
  }
  case WM_SKINCUSTOMIZE: {
    // WParam is the address of a variable, not of the object. If the variable was set to null
    // after posting, the message is skipped; the variable itself must still exist.
    auto *Var = reinterpret_cast<TObject **>(Msg.WParam);
    if (Var && *Var)
      if (auto *Skin = dynamic_cast<IDkSkinCustomize *>(*Var))
        Skin->SkinCustomize();
    break;
  }
  case WM_DOKUNMATIKDIYALOG:
    DokunmatikDiyalog();
    break;
  default:
    Msg.Result = 0; // the default window procedure
    break;
  }
}

// Enlarges the open dialog for finger use. Nothing records that a dialog was already enlarged, so
// each WM_DOKUNMATIKDIYALOG message adds another 50 pixels.
void TDkGenelCmp::DokunmatikDiyalog() {
  if (!TouchScreen || !QApplication::instance())
    return;
  // The top standard dialog: the active one, else the modal one, else the last visible one.
  QDialog *Dialog = qobject_cast<QDialog *>(QApplication::activeWindow());
  if (!Dialog)
    Dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
  if (!Dialog) {
    // Walks the list from its end. The cast accepts message boxes only, so other visible windows
    // leave Dialog null and the search goes on.
    const QWidgetList Tops = QApplication::topLevelWidgets();
    for (auto It = Tops.crbegin(); It != Tops.crend() && !Dialog; ++It)
      if ((*It)->isVisible())
        Dialog = qobject_cast<QMessageBox *>(*It);
  }
  if (!Dialog)
    return;
  // Copied before any change, since setFixedHeight already resizes the dialog and the sums below
  // need the old height.
  const QRect G = Dialog->geometry();
  // A message box fixes its own size: the new height becomes its fixed height.
  if (Dialog->minimumHeight() == Dialog->maximumHeight())
    Dialog->setFixedHeight(G.height() + 50);
  // Moving up by half the growth keeps the centre in place: y 300 with height 150 becomes y 275
  // with height 200, centre 375 both times. The fixed height must be raised beforehand, or Qt
  // would hold the dialog at its old height.
  Dialog->setGeometry(G.x(), G.y() - 25, G.width(), G.height() + 50);
  // A dialog found as modal or merely visible, but not active, gets the new size while its buttons
  // keep theirs.
  if (QApplication::activeWindow() != Dialog)
    return;
  // The Yes, No, Cancel and OK buttons are made 50 pixels taller in place.
  const auto Buttons = Dialog->findChildren<QAbstractButton *>();
  for (QAbstractButton *B : Buttons) {
    bool Standard = false;
    // A message box maps its buttons itself. In other dialogs a button counts only if its direct
    // parent is a QDialogButtonBox.
    if (auto *Box = qobject_cast<QMessageBox *>(Dialog)) {
      const auto S = Box->standardButton(B);
      Standard = S == QMessageBox::Yes || S == QMessageBox::No || S == QMessageBox::Cancel ||
                 S == QMessageBox::Ok;
    } else if (auto *BB = qobject_cast<QDialogButtonBox *>(B->parentWidget())) {
      const auto S = BB->standardButton(B);
      Standard = S == QDialogButtonBox::Yes || S == QDialogButtonBox::No ||
                 S == QDialogButtonBox::Cancel || S == QDialogButtonBox::Ok;
    }
    if (Standard) {
      const int H = B->height() + 50;
      // The minimum height stops the layout from shrinking the button again, and the resize
      // applies the new height at once: 30 becomes 80.
      B->setMinimumHeight(H);
      B->resize(B->width(), H);
    }
  }
}

// ---------------------------------------------------------------------------------------
// TDkZenvaraGenelCmp

TDkZenvaraGenelCmp::TDkZenvaraGenelCmp(TComponent *AOwner) : TDkGenelCmp(AOwner) {
  FZorlaOturumKapat = false;
  // Assign and other users dereference these lists without a null test, so all are created here
  // and live until the destructor.
  PersonelYetkiList = std::make_unique<TStringList>();
  PersonelYetkiZ9 = std::make_unique<TStringList>();
  PersonelYetkiModulZ9 = std::make_unique<TStringList>();
  ServerSettings = std::make_unique<TStringList>();
  Server_UserList = std::make_unique<TStringList>();
  Server_UserList->SetSorted(true);
  Server_ActiveUserList = std::make_unique<TStringList>();
  Server_ActiveUserList->SetSorted(true);
  Server_TerminalList = std::make_unique<TStringList>();
  Yetki_Kayd_Personeller = std::make_unique<TStringList>();
  Yetki_Degs_Personeller = std::make_unique<TStringList>();
  ProgramTuru = QStringLiteral("d");
}

// Runs before the base destructor, so the message window and the base members still exist while
// the libraries are released, but the lists of this class are already null.
TDkZenvaraGenelCmp::~TDkZenvaraGenelCmp() {
  Destroying();
  // The lists first, then the integration and cash-register libraries.
  PersonelYetkiList.reset();
  PersonelYetkiZ9.reset();
  PersonelYetkiModulZ9.reset();
  ServerSettings.reset();
  Server_UserList.reset();
  Server_ActiveUserList.reset();
  Server_TerminalList.reset();
  Yetki_Kayd_Personeller.reset();
  Yetki_Degs_Personeller.reset();
  if (ReleaseLibraries) {
    // Moved to a local and cleared before the call, so the callback cannot be started again from
    // within itself.
    auto Release = std::move(ReleaseLibraries);
    ReleaseLibraries = nullptr;
    Release(this);
  }
  // Reset after the release, so that code running in the callback can still find the component
  // through these pointers.
  if (gDkZenvaraGenel == this)
    gDkZenvaraGenel = nullptr;
  if (gDkZenvaraGenel2 == this)
    gDkZenvaraGenel2 = nullptr;
}

void TDkZenvaraGenelCmp::SetComponentWL(QString &ASurum, TZenvaraVersion aZenvaraVerison) {
  ProgramSurum = ASurum;
  ZenvaraVersion = aZenvaraVerison;
  // True for every version except ZenVrs7. The flag is global, so the call affects all components.
  gDkMSSQLSequence = aZenvaraVerison != ZenVrs7;
}

// Copies the common part first. A source that is a plain TDkGenelCmp ends there, leaving the
// fields of this class unchanged.
void TDkZenvaraGenelCmp::Assign(TDkGenelCmp *ADkGenel) {
  if (!ADkGenel || ADkGenel == this)
    return;
  TDkGenelCmp::Assign(ADkGenel);
  auto *Src = dynamic_cast<TDkZenvaraGenelCmp *>(ADkGenel);
  if (!Src)
    return;
  // Copies the field alone; gDkMSSQLSequence is not touched here, unlike in SetComponentWL.
  ZenvaraVersion = Src->ZenvaraVersion;
  DBInstance = Src->DBInstance;
  DBOSAuthent = Src->DBOSAuthent;
  AliasSirket = Src->AliasSirket;
  AliasOM = Src->AliasOM;
  AliasGM = Src->AliasGM;
  AliasIM = Src->AliasIM;
  AliasIK = Src->AliasIK;
  AliasDosya = Src->AliasDosya;
  AliasDosya2 = Src->AliasDosya2;
  // The contents are copied, not the pointers, so each component keeps and frees its own lists.
  Server_UserList->Assign(Src->Server_UserList.get());
  Server_ActiveUserList->Assign(Src->Server_ActiveUserList.get());
  Server_TerminalList->Assign(Src->Server_TerminalList.get());
  Terminal_ID = Src->Terminal_ID;
  Server_ExeVZKP = Src->Server_ExeVZKP;
  DBVersiyonOM = Src->DBVersiyonOM;
  DBVersiyonGM = Src->DBVersiyonGM;
  DBVersiyonIM = Src->DBVersiyonIM;
  DBVersiyonIK = Src->DBVersiyonIK;
  // Goes through the setter on purpose: the base Assign copied only the field, and this call also
  // brings gDkDBIsUnicode in line with the source.
  SetDBIsUnicode(Src->DBIsUnicode());
  DBUserName = Src->DBUserName;
  DBPassword = Src->DBPassword;
  OffLineMode = Src->OffLineMode;
  ServerSettings->Assign(Src->ServerSettings.get());
  PersonelYetkiZ9->Assign(Src->PersonelYetkiZ9.get());
  PersonelYetkiModulZ9->Assign(Src->PersonelYetkiModulZ9.get());
}
