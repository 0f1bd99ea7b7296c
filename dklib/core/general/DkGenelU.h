#pragma once
// The general component: the library's central non-visual component. One instance
// (gDkZenvaraGenel) holds the signed-in session, a hidden message window for deferred
// calls, and the service families that every form and unit calls: folders of the
// settings tree, translation of texts, and (in their own sources) SQL, messages, form
// display, rights and utilities.
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Messages.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

class TCriticalSection;
class TDkAdminUserBase;
class TDkAdQuery;
class TFileSearch;

// The MS SQL Server database stores Unicode text (set by TDkGenelCmp's DBIsUnicode setter).
extern bool gDkDBIsUnicode;
// The product generation supports sequences (set by TDkZenvaraGenelCmp::SetComponentWL).
extern bool gDkMSSQLSequence;

// Dialect of the company database.
enum TDatabaseType { dbtFirebird = 0, dbtSQLServer = 1 };
// Whether date literals carry the time (dtTimeStamp) or the date only (dtDateOrTime).
enum TFiltreDateType { dtTimeStamp = 0, dtDateOrTime = 1 };
// How child forms are sized.
enum TDkFormGosterimTipi { afgtNull, afgtSigdirBaslikGizle, afgtSigdir, afgtOrjBoyut };
// The product generation.
enum TZenvaraVersion { ZenVrs7 = 0, ZenVrs8 = 1, ZenVrs9 = 2 };

// Kind of message offered to the message hook.
enum TMesajHookType { mhtMesajBilgi, mhtMesajBilgiExit, mhtMesajBilgiExitF, mhtMesajYesNo, mhtMesajOnay };
// Offered every message before it is shown; a handler that sets AAccept takes the message
// over and ADialogResult is the answer.
using TMesajHook = std::function<void(bool &AAccept, TMesajHookType AMesajTuru,
                                      const QString &AMesajAciklama, int &ADialogResult)>;
// Called when a child form is sized.
using TFormBoyut = std::function<void(TObject *Form, TDkFormGosterimTipi FormDurum, bool Maximized)>;

// Deferred calls. A posted WM_CALLPROC carries the object in wParam and the address of a
// TCallProcCode routine in lParam; the routine is called with the object and the general
// component as sender. A posted WM_CALLPROCREC carries the address of a heap TCallProcRec;
// the component calls it and frees the record in any case. Addresses of 0xFFFF or below
// are no routine and are not called.
using TCallProcCode = void (*)(TObject *AObject, TObject *ASender);

struct TCallProcRec {
  TCallProcCode Code = nullptr;
  TObject *Object = nullptr;
  TObject *Sender = nullptr;
  // Called (with Sender) in place of Code when Code is empty.
  TNotifyEvent Proc;
};

// The code address of a member function taking a sender, for WM_CALLPROC/WM_CALLPROCREC:
//   PostMessage(gDkGenelCmp->Handle, WM_CALLPROC, WPARAM(Item), LPARAM(CallProcOf<&TItem::Click>()));
template <auto AMethod> struct TCallProcThunk;
template <class T, void (T::*AMethod)(TObject *)> struct TCallProcThunk<AMethod> {
  static void Call(TObject *AObject, TObject *ASender) { (static_cast<T *>(AObject)->*AMethod)(ASender); }
};
template <auto AMethod> TCallProcCode CallProcOf() { return &TCallProcThunk<AMethod>::Call; }

// A skin manager whose customise step WM_SKINCUSTOMIZE runs.
class IDkSkinCustomize {
public:
  virtual ~IDkSkinCustomize() = default;
  virtual void SkinCustomize() = 0;
};

// A record navigator whose buttons the general component captions by position.
class IDkNavigatorCaptions {
public:
  virtual ~IDkNavigatorCaptions() = default;
  virtual void SetButtonCaption(int AIndex, const QString &ACaption) = 0;
};

class TDkGenelCmp;

// Steps of SetComponent and of the destruction that the forms layer provides: the
// action ActionDBFieldStr ("Ctrl+Alt+F9", copies the data field name of the focused
// control) made in the main form's action list, and the start and end of the input
// context menu. An empty hook skips its step.
struct TDkGenelFormHooks {
  std::function<TComponent *(TDkGenelCmp *ADkGenel, TComponent *AActionList)> CreateActionDBFieldStr;
  std::function<void(TDkGenelCmp *ADkGenel)> InputContextMenuInit;
  std::function<void(TDkGenelCmp *ADkGenel)> InputContextMenuFinal;
};
TDkGenelFormHooks &DkGenelFormHooks();

class TDkGenelCmp : public TComponent {
public:
  explicit TDkGenelCmp(TComponent *AOwner = nullptr);
  ~TDkGenelCmp() override;
  QString ClassName() const override { return QStringLiteral("TDkGenelCmp"); }

  // Hands the main form's shared components to the component (called once by the main
  // form after creating gDkZenvaraGenel).
  void SetComponent(TComponent *BalloonHintA, TFileSearch *FileSearchA, TComponent *DBNavigator16A,
                    TComponent *DBNavigator32A, TComponent *MasterDBA, TComponent *AFiltreForm,
                    TDkAdQuery *AOzelAlanQuery, TFiltreDateType DBDateTypeA,
                    TComponent *MainActionListA, TDkAdminUserBase *ADkAdminUser);

  // Copies the session from another general component (the platform's persistent
  // assignment stays beside it).
  using TComponent::Assign;
  virtual void Assign(TDkGenelCmp *ADkGenel);

  // The message window's procedure.
  virtual void WndProc(TMessage &Msg);

  // Allocates a WM_CALLPROCREC record and posts it to Handle; a record still queued when
  // the component is destroyed is freed with it.
  void PostCallProcRec(TCallProcCode ACode, TObject *AObject, TObject *ASender);
  void PostCallProcRec(TNotifyEvent AProc, TObject *ASender);

  // --- Stored properties.
  TDatabaseType DatabaseType = dbtFirebird;
  QString DBUserName;
  QString DBPassword;
  QString DBCharSet;
  QString DBCollate;
  bool DBIsUnicode() const { return FDBIsUnicode; }
  // Also sets gDkDBIsUnicode.
  void SetDBIsUnicode(bool AValue);
  QString DBServer;
  TComponent *DBNavigator16 = nullptr;
  TComponent *DBNavigator32 = nullptr;
  TFileSearch *FileSearch = nullptr;
  TComponent *BalloonHint = nullptr;
  bool Yetkili = false;
  bool YetkiliDuzeyi = false;
  std::uint16_t Cevap = 0;
  bool SoruSor = true;
  std::uint16_t MesajTipi = 0;
  TNotifyEvent AfterFormCreateTrigger;
  TNotifyEvent AfterFormComponentCreateTrigger;
  bool Analyzer_Unique = false;
  bool Analyzer_Counter = false;

  // --- Session fields.
  HWND Handle = 0;
  QString DBPath;
  TDateTime ServerDate = 0;
  TComponent *Master_DB = nullptr;
  bool ProgramiKapat = false;
  TComponent *K_FiltreForm = nullptr;
  TDkFormGosterimTipi FormGosterimTipi = afgtNull;
  bool FormMaximized = false;
  bool VeritabaniDilIslemi = false;
  TDkAdQuery *OzelAlanQuery = nullptr;
  TFiltreDateType DBDateType = dtTimeStamp;
  TComponent *MainActionList = nullptr;
  TDkAdminUserBase *DkAdminUser = nullptr;
  TObject *TabMenu = nullptr;
  TFormBoyut OnFormBoyutlandir;
  QString LoginUserName;
  QString LoginUserPass;
  QString PersonelAdi;
  QString PersonelSoyadi;
  QString PersonelDahili;
  QString PersonelBlKodu;
  QString DBInstance;
  bool DBOSAuthent = false;
  QString Server_IP;
  QString Server_Port;
  QString Server_UpdatePort;
  // Sorted; made by TDkZenvaraGenelCmp.
  std::unique_ptr<TStringList> Server_UserList;
  std::unique_ptr<TStringList> Server_ActiveUserList;
  QString Server_ExeSurum;
  QString ProgramTuru;
  QString ProgramSurum;
  bool IsSetupFileExists = false;
  bool Yetki_SQLLikeYY = true;
  bool Yetki_KaydDegs = false;
  bool Yetki_VT_Islem = false;
  bool TouchScreen = false;
  // Serialises the building of background connections and queries.
  std::unique_ptr<TCriticalSection> ThreadCriticalSec;
  TMesajHook OnMessageHook;

  // --- State of the service families.
  QString FUpdateError;         // last script error
  TComponent *ServerTimer = nullptr; // server clock timer (made by the server services)
  std::int64_t BaslangicSure = 0;    // tick count of the last server clock update
  TComponent *ActionDBFieldStr = nullptr;
  std::unique_ptr<TStringList> FileImageIconList; // file-icon cache
  double MathScriptDeger = 0;
  bool FInputContextMenuInit = false;
  TObject *FLastFilterExtPopup = nullptr;
  bool AU_FormCreateTimeStep = false; // administrator setting FORMCREATE_TIMESTEP
  TMesajHook FSavedOnMessageHook;     // kept by the forced session close

  // --- Folders of the settings tree. Every folder ends with "/"; the ones of the
  // program's own tree are created when missing (a failure is not reported).
  QString ProgramDizini() const;
  QString DataDizini() const;
  QString IniDizini() const;
  QString FormAyarDizini() const;
  QString KisayolDizini() const;
  QString RaporIniDizini() const;
  QString GridDizini() const;
  QString TempDizini() const;
  QString TempFileDizini() const;
  QString RaporDizini() const;
  QString DefDizaynDizini() const;
  QString CommonDataDizini() const;
  QString UtilsDizini() const;
  QString WindowsTempDizini() const;

  // --- Translation of texts.
  // The translated text: without a translator LangStrDecode(Value); with one, the
  // translation of LangStrEncode(Value) decoded, or the decoded key when none is found.
  QString _(const QString &Value) const;
  // Line breaks to "^M", apostrophes to "^T", every ampersand removed.
  static QString LangStrEncode(const QString &Value);
  // "^M" to CR LF, "^T" to an apostrophe.
  static QString LangStrDecode(const QString &Value);
  // Translates the components owned by Control through the translator, when one is set.
  void ControlDilYukle(TComponent *Control);
  // True without a translator, or when the language file is "türkçe.lng" or "turkce.lng"
  // (only A-Z lowered).
  bool TurkceAraYuz() const;
  // Takes over the language chosen by the installer: the value LANGUAGEFILE of
  // "SelectedLang.Ini" in the program folder goes under FieldName into StoredComp
  // (a TDkStorage or a TMemIniFile), which is saved; the INI file is deleted afterwards.
  void IlkCalistirmaDilAyarla(TObject *StoredComp, const QString &FieldName);
  // Developer tool: collects the untranslated items of the form's sort combo into the
  // name=value list DosyaAdi. Runs only when the developer marker file exists.
  void VeritabaniDilDosyasiCikarTek(const QString &DosyaAdi, TComponent *Form);
  // The developer marker file of the language collection tools.
  static QString DeveloperLangMarkerFile();

protected:
  // Touch-screen sizing of the message box shown next (WM_DOKUNMATIKDIYALOG).
  void DokunmatikDiyalog();
  void Notification(TComponent *AComponent, TOperation AOperation) override;

private:
  void InstallWaitCursor();
  bool FDBIsUnicode = false;
  std::set<TCallProcRec *> FPendingCallProcRecs;
};

class TDkZenvaraGenelCmp : public TDkGenelCmp {
public:
  explicit TDkZenvaraGenelCmp(TComponent *AOwner = nullptr);
  ~TDkZenvaraGenelCmp() override;
  QString ClassName() const override { return QStringLiteral("TDkZenvaraGenelCmp"); }

  using TDkGenelCmp::Assign;
  void Assign(TDkGenelCmp *ADkGenel) override;

  // Stores the version text and the generation; gDkMSSQLSequence is true exactly when
  // the generation is not ZenVrs7.
  void SetComponentWL(QString &ASurum, TZenvaraVersion aZenvaraVerison);

  // --- Stored properties.
  std::unique_ptr<TStringList> PersonelYetkiList;
  std::unique_ptr<TStringList> PersonelYetkiZ9;
  std::unique_ptr<TStringList> PersonelYetkiModulZ9;
  std::unique_ptr<TStringList> ServerSettings;
  // Forced session close (the rights services act on it).
  bool ZorlaOturumKapat() const { return FZorlaOturumKapat; }
  void SetZorlaOturumKapat(bool AValue);

  // --- Session fields.
  TZenvaraVersion ZenvaraVersion = ZenVrs7;
  QString AliasSirket, AliasOM, AliasGM, AliasIM, AliasIK, AliasDosya, AliasDosya2;
  std::unique_ptr<TStringList> Server_TerminalList;
  QString Terminal_ID;
  QString Server_Error;
  QString Server_ExeVZKP;
  std::int32_t DBVersiyonOM = 0, DBVersiyonGM = 0, DBVersiyonIM = 0, DBVersiyonIK = 0;
  bool OffLineMode = false;
  std::unique_ptr<TStringList> Yetki_Kayd_Personeller;
  std::unique_ptr<TStringList> Yetki_Degs_Personeller;
  // Set by the integration routines while they hold the accounting-integration or a
  // cash-register library: called once at destruction, after the lists are freed, to
  // uninstall and unload them.
  std::function<void(TDkZenvaraGenelCmp *ADkGenel)> ReleaseLibraries;

  // --- Folders of the e-documents (created on every call).
  QString EFaturaPDFDizini() const;
  QString EFaturaXMLDizini() const;
  QString EIrsaliyePDFDizini() const;
  QString EIrsaliyeXMLDizini() const;
  QString EAdisyonPDFDizini() const;
  QString EAdisyonXMLDizini() const;

private:
  bool FZorlaOturumKapat = false;
};

// The first general component created in the process.
extern TDkGenelCmp *gDkGenelCmp;
// The program-wide instance (made by the main form) and its copy for background work.
extern TDkZenvaraGenelCmp *gDkZenvaraGenel;
extern TDkZenvaraGenelCmp *gDkZenvaraGenel2;
