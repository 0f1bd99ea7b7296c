#pragma once
// The general component: the library's central non-visual component. One instance
// (gDkZenvaraGenel) holds the signed-in session, a hidden message window for deferred
// calls, and the service families that every form and unit calls: folders of the
// settings tree, translation of texts, and (in their own sources) SQL, messages, form
// display, rights and utilities.
#include "dklib/core/general/DkZEntDllU.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/db/FieldTypes.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/NavigatorHints.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Messages.h"

#include <QString>
#include <QPoint>
#include <QStringList>
#include <QVariantMap>
#include <array>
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

namespace DkGenel {
// Dialect of the company database.
enum TDatabaseType { dbtFirebird = 0, dbtSQLServer = 1 };
// Whether date literals carry the time (dtTimeStamp) or the date only (dtDateOrTime).
enum TFiltreDateType { dtTimeStamp = 0, dtDateOrTime = 1 };
// How child forms are sized.
enum TDkFormGosterimTipi { afgtNull, afgtSigdirBaslikGizle, afgtSigdir, afgtOrjBoyut };
// The product generation.
enum TZenvaraVersion { ZenVrs7 = 0, ZenVrs8 = 1, ZenVrs9 = 2 };
// How the accounting web service is asked.
enum TMessageType { HTTP_POST = 0, HTTP_GET = 1 };

// The states DsKontrol tests: edit or insert, edit only, insert only.
enum TDsKontrolStateA { dksEditInsert, dksEdit, dksInsert };
// Kind of message offered to the message hook.
enum TMesajHookType { mhtMesajBilgi, mhtMesajBilgiExit, mhtMesajBilgiExitF, mhtMesajYesNo, mhtMesajOnay };
} // namespace DkGenel
// Offered every message before it is shown; a handler that sets AAccept takes the message
// over and ADialogResult is the answer.
using TMesajHook = std::function<void(bool &AAccept, DkGenel::TMesajHookType AMesajTuru,
                                      const QString &AMesajAciklama, int &ADialogResult)>;
// A key handler of the filter controls (the form's handler that runs the filter on Enter).
using TKeyPressEvent = std::function<void(TObject *Sender, QChar &Key)>;
// Called when a child form is sized.
using TFormBoyut = std::function<void(TObject *Form, DkGenel::TDkFormGosterimTipi FormDurum, bool Maximized)>;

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

// A record navigator whose buttons the general component captions by position (the
// platform navigator TDBNavigator is one).
using IDkNavigatorCaptions = INavigatorCaptions;

class TDkGenelCmp;

// =======================================================================================
// Types of the SQL text builders, the text and number utilities and the business
// calculations (DkGenelSQLText.cpp, DkGenelTextUtils.cpp, DkGenelBusiness.cpp).

class QFont;
class QWidget;
class TDataSet;
class TField;

// Amounts and rates are worked in 80-bit extended precision (long double on x86-64), so
// that a value just below a half after scaling keeps the digits the rounding looks at.
using Extended = long double;

namespace DkGenel {
// Date literals: adtDefault follows the component's DBDateType, adtTimeStamp always
// carries the time, adtDateOrTime carries the date only.
enum TDkGenelDateType { adtDefault = 0, adtTimeStamp = 1, adtDateOrTime = 2 };

// Condition tails of SQLFiltreKodOlustur.
enum TSQLFilterTypeA {
  sftEsitA,
  sftKucukA,
  sftBuyukA,
  sftEsitDegilA,
  sftKucukEsitA,
  sftBuyukEsitA,
  sftLike1A,
  sftNotLike1A,
  sftLike2A,
  sftNotLike2A,
  sftIsNullA,
  sftIsNotNullA
};

// Rounding kinds of SayiYuvarla: half up with the near-half snap, cut toward zero,
// toward plus infinity.
enum TSayiYuvarlaDrmA { sydOtomatik = 0, sydAsagi = 1, sydYukari = 2 };

// A dataset field class, as the statement builder and the script routines name a
// column's kind. None stands for no class.
enum class TFieldClass {
  None,
  TStringField,
  TSmallintField,
  TIntegerField,
  TWordField,
  TBooleanField,
  TFloatField,
  TCurrencyField,
  TBCDField,
  TDateField,
  TTimeField,
  TDateTimeField,
  TBytesField,
  TVarBytesField,
  TAutoIncField,
  TBlobField,
  TMemoField,
  TGraphicField,
  TWideStringField,
  TLargeIntField,
  TADTField,
  TArrayField,
  TReferenceField,
  TDataSetField,
  TVariantField,
  TInterfaceField,
  TIDispatchField,
  TGuidField,
  TSQLTimeStampField,
  TFMTBcdField,
  TWideMemoField,
  TLongWordField,
  TShortintField,
  TByteField,
  TExtendedField,
  TSQLTimeStampOffsetField,
  TSingleField
};
} // namespace DkGenel
// The class name ("TIntegerField"; "" for None).
QString FieldClassName(DkGenel::TFieldClass AClass);
// The class of a dataset field object (None for nullptr or a class not in the list).
DkGenel::TFieldClass FieldClassOf(const TField *AField);

// Call points of the routines that other service families of the component provide:
// the information and error boxes of the message routines and the end of a form's wait
// indication. While a step is empty, the component's own MesajBilgi and MesajHata show
// the message (offered to OnMessageHook first); the wait step is skipped.
struct TDkGenelUtilHooks {
  // MesajBilgi(AMesaj, AMesajTipi, AControl).
  std::function<void(TDkGenelCmp *ADkGenel, const QString &AMesaj, int AMesajTipi, QWidget *AControl)>
      MesajBilgi;
  // The error box with an OK button.
  std::function<void(TDkGenelCmp *ADkGenel, const QString &AMesaj)> MesajHata;
  // FFormFiltreBitir(Form, ActionList).
  std::function<void(TDkGenelCmp *ADkGenel, QWidget *Form, TComponent *ActionList)> FormFiltreBitir;
};
TDkGenelUtilHooks &DkGenelUtilHooks();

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

// =======================================================================================
// Types of the database server services (DkGenelServer.cpp).

class TADConnection;
class TDkAdConnection;
class TDKRXDBGrid;
class TThreadStringList;

namespace DkGenel {
// Generation of an MS SQL Server engine, by its major version.
enum TMSSQLDBEnginge {
  msDBEngVrsOther,
  msDBEngVrs2005,
  msDBEngVrs2008,
  msDBEngVrs2012,
  msDBEngVrs2014,
  msDBEngVrs2016,
  msDBEngVrs2017,
  msDBEngVrs2017Over
};
} // namespace DkGenel

// Call points of the server services that belong to the message and form layers or to
// the operating system. An empty step falls back as its comment says.
struct TDkGenelServerHooks {
  // An information box with a title and an OK button (empty: offered to the component's
  // OnMessageHook as mhtMesajBilgi, otherwise written to the debug output).
  std::function<void(TDkGenelCmp *ADkGenel, const QString &ATitle, const QString &AText)> MesajBilgi;
  // A Yes/No question with the question icon; true for Yes (empty: OnMessageHook as
  // mhtMesajYesNo, otherwise No).
  std::function<bool(TDkGenelCmp *ADkGenel, const QString &AText)> MesajYesNo;
  // Opens a file or folder with the desktop (empty: the shell, ShellExecuteEx).
  std::function<void(const QString &APath)> ShellOpen;
  // Ends the own process after a lost connection (empty: at once, exit code 1).
  std::function<void()> EndProcess;
  // The wait state on the active form while WaitForFirebird tries (empty: none).
  std::function<void(TDkGenelCmp *ADkGenel)> WaitStart;
  std::function<void(TDkGenelCmp *ADkGenel)> WaitEnd;
  // The client library's version text "major.minor" (empty: asked of the library).
  std::function<QString()> ClientVersion;
  // Attaches the services interface of the local server and detaches it again;
  // raises with the server's message when that fails (empty: the client library,
  // TCP to the loopback address).
  std::function<void(const QString &AUser, const QString &APassword)> AttachLocalServer;
  // The local server's TCP port when it is not the default one (0: 3050).
  quint16 LocalServerPort = 0;
};
TDkGenelServerHooks &DkGenelServerHooks();

// =======================================================================================
// Types of SQL execution, transactions and record codes (DkGenelSQLExec.cpp,
// DkGenelGenerators.cpp).

class TADConnection;
class TADQuery;
class TIBDatabase;
class TIBTransaction;
class TIBSQL;
class TIBQuery;
class TIBDataSet;
class TDkIBQuery;
class TParam;

// The statements of a script, one list per part (each line is one statement).
using TDkScriptList = QList<TStrings *>;

// (end of the types of SQL execution and record codes)

// =======================================================================================
// Types of the message routines (DkGenelMessages.cpp).

namespace DkGenel {
// The fixed confirmations of MesajGosterONAY: delete a record, save changes on close.
enum TMesajGosterONAYTipi { mtKayitSil, mtFormClose };
} // namespace DkGenel

// The company-database login component as HataMesajBul reads it: its login form while one
// is shown (nullptr otherwise).
class IDkSirketGiris {
public:
  virtual ~IDkSirketGiris() = default;
  virtual QObject *K_PasswordF() const = 0;
};

// Steps of the message routines that end the program. An empty step does the default.
struct TDkGenelMesajHooks {
  // Ends the own process at once (empty: exit code 1 without clean-up).
  std::function<void()> ApplicationTerminate;
};
TDkGenelMesajHooks &DkGenelMesajHooks();
// (end of the types of the message routines)

// =======================================================================================
// Types of the open-form routine (TDkGenelCmp::FormGoster; implemented beside the form
// controls, dklib/controls/DkGenelFormGoster.cpp, which programs showing forms link).
class TForm;
class TDKFormHeader;
class TDkFFormExtPopup;
struct TWMKey;
namespace DkGenel {
enum TStepState { ssBeforeCreate, ssAfterCreate, ssLoaded, ssCompleted };
} // namespace DkGenel
// Called at each step of FormGoster (a plain routine, not a method).
using TStepStateEvent = void (*)(TForm *AForm, DkGenel::TStepState AStep);
// A form class: its name, how to make one, and whether a form is of it (or a descendant)
// or of exactly it. FormClassOf<T>() (DkGenelFormGoster.h) fills it for a form type.
struct TFormClass {
  QString ClassName;
  std::function<TForm *(TComponent *AOwner)> Create;
  std::function<bool(const TForm *AForm)> IsInstance;
  std::function<bool(const TForm *AForm)> IsExactly;
};
// The rights check offered a form class before it is shown; false: not shown.
using TZenvaraFormYetkiKontrol = std::function<bool(const TFormClass &Form, std::int32_t FormDrmKodu)>;
// (end of the types of the open-form routine)

namespace DkGenel {
// Windows editions as the machine information names them (GetWindowsVersion).
enum TWindowsVersion {
  wvOlder, wvNT40, wvWin95, wvWin98, wvWinME, wvServer2000, wvWinXP, wvServer2003, wvWinXP64,
  wvServer2008, wvVista, wvServer2008R2, wvWindows7, wvServer2012, wvWindows8, wvServer2012R2,
  wvWindows81, wvServer2019, wvWindows10, wvNewer
};
} // namespace DkGenel

// =======================================================================================
// Types of the stored files, pictures and archives (DkGenelFiles.cpp).
class QBuffer;
class QImage;
class QIODevice;
class TAction;
class TBlobField;
class TImage;
class TImageList;

namespace DkGenel {
// The text encoding a file's first bytes announce (GetFileHeader never answers fhUnknown).
enum TDkFileHeader { fhUnknown, fhAscii, fhUTF8, fhUTF8_BI, fhUTF8_LI };
} // namespace DkGenel

// The 32-bit picture control of the picture forms: loads a picture file, shows a picture
// and gives the one it shows.
class IDkImage32 {
public:
  virtual ~IDkImage32() = default;
  virtual void LoadFromFile(const QString &AFileName) = 0;
  virtual QImage Bitmap() const = 0;
  virtual void SetBitmap(const QImage &ABitmap) = 0;
};
// A picture holder that takes a picture as it is given (the report picture control).
class IDkGraphicTarget {
public:
  virtual ~IDkGraphicTarget() = default;
  virtual void AssignGraphic(const QImage &AGraphic) = 0;
};
// The document viewer of the attachment preview: shows a PDF file.
class IDkPdfViewer {
public:
  virtual ~IDkPdfViewer() = default;
  virtual void LoadFromFile(const QString &AFileName) = 0;
};
// The attachments store as the file-count icon asks it: the number of files stored for
// an owner key.
class IDkFileCount {
public:
  virtual ~IDkFileCount() = default;
  virtual int GetRecordCount(const QString &BagKodu) = 0;
};
// (end of the types of the stored files)

class TDkGenelCmp : public TComponent {
public:
  explicit TDkGenelCmp(TComponent *AOwner = nullptr);
  ~TDkGenelCmp() override;
  QString ClassName() const override { return QStringLiteral("TDkGenelCmp"); }

  // Hands the main form's shared components to the component (called once by the main
  // form after creating gDkZenvaraGenel).
  void SetComponent(TComponent *BalloonHintA, TFileSearch *FileSearchA, TComponent *DBNavigator16A,
                    TComponent *DBNavigator32A, TComponent *MasterDBA, TComponent *AFiltreForm,
                    TDkAdQuery *AOzelAlanQuery, DkGenel::TFiltreDateType DBDateTypeA,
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
  DkGenel::TDatabaseType DatabaseType = DkGenel::dbtFirebird;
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
  DkGenel::TDkFormGosterimTipi FormGosterimTipi = DkGenel::afgtNull;
  bool FormMaximized = false;
  bool VeritabaniDilIslemi = false;
  TDkAdQuery *OzelAlanQuery = nullptr;
  DkGenel::TFiltreDateType DBDateType = DkGenel::dtTimeStamp;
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

  // --- Machine information (DkGenelMachine.cpp). What each answers on this system is
  // written beside its code.
  // The computer name: the registry's ComputerName value when there is one, else the
  // short host name cut to 15 characters.
  QString GetMachine() const;
  QString GetWindowsCurrentUser() const;
  // The last IPv4 address of the host name; "" when it does not resolve.
  QString GetLocalIP() const;
  // The first network card's hardware address ("00-1A-2B-3C-4D-5E"); "" when none.
  QString GetMACAddress() const;
  // Running processes whose program file name is ExeName (case-blind); 0 for "".
  int CalisanProgramSay(const QString &ExeName) const;
  // True for a 32-bit program on a 64-bit system.
  bool Is64BitOS() const;
  bool IsOSNT() const;
  DkGenel::TWindowsVersion GetWindowsVersion() const;
  // The edition for a management Caption and Version ("10.0.19045").
  static DkGenel::TWindowsVersion WindowsVersionOf(const QString &ACaption, const QString &AVersion);
  // True when the edition is not above MaxVers; otherwise the message and false.
  bool ProgramOSControl(DkGenel::TWindowsVersion MaxVers, const QString &ProgramAdi);
  QString GetWindowsInstallDate() const;
  QString GetWindowsSerialNumber() const;
  QString GetDiskSerialNumber(int aDiskNo) const;
  // Every instance of the management class (property name -> value); nothing on failure.
  QList<QVariantMap> GetWIN32_WBEM(const QString &aTable) const;
  QList<QVariantMap> GetWIN32_WBEM_DiskDrive() const;
  QList<QVariantMap> GetWIN32_WBEM_Windows() const;
  std::uint8_t GetZenvaraVersion() const;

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
  // (a TDkStorage, a form storage TJvFormStorage as a stored value, or a TMemIniFile),
  // which is saved; the INI file is deleted afterwards.
  void IlkCalistirmaDilAyarla(TObject *StoredComp, const QString &FieldName);
  // Developer tool: collects the untranslated items of the form's sort combo into the
  // name=value list DosyaAdi. Runs only when the developer marker file exists.
  void VeritabaniDilDosyasiCikarTek(const QString &DosyaAdi, TComponent *Form);
  // Developer tool: opens every form of the main form's menu items one after another and
  // collects each one's sort combo (VeritabaniDilDosyasiCikarTek) into DosyaAdi. The
  // items still to run stay in the work list (VeritabaniDilIsListesi), so that a run
  // stopped half-way goes on from where it stopped; "Database_Ekler.lng" beside
  // DosyaAdi is appended at the end.
  void VeritabaniDilDosyasiCikarToplu(const QString &DosyaAdi);
  // The work list of VeritabaniDilDosyasiCikarToplu.
  static QString VeritabaniDilIsListesi();
  // The developer marker file of the language collection tools.
  static QString DeveloperLangMarkerFile();

  // =====================================================================================
  // Database server services (DkGenelServer.cpp).

  // Points DestDB at DatabaseName with SourceDB's parameters and driver and sets its
  // connected state; a failure raises "Veritabanı : <name> Bağlantısı Başarısız!", a
  // line break and the driver's message. Starts DestDB's transaction after connecting.
  void ConnectDatabase(TADConnection *SourceDB, TADConnection *DestDB, const QString &DatabaseName,
                       bool Connected);
  // The same for a background thread, under ThreadCriticalSec: the parameter lines come
  // from SourceDBParams (gDkThreadDBParams), the driver from the value "DriverName" of
  // StrParams (gDkThreadStrParams); errors pass unchanged.
  void ConnectDatabaseT(TThreadStringList *SourceDBParams, TThreadStringList *StrParams,
                        TADConnection *DestDB, const QString &DatabaseName, bool Connected);
  // True when ErrorMsg tells of a lost database connection: the user is told and the
  // process ends (DkGenelServerHooks().EndProcess).
  bool ConnectionLost(TADConnection *Connection, const QString &ErrorMsg);
  // True when ErrorMsg, lower-cased, tells of a lost connection (the test of
  // ConnectionLost; AConnected: the connection still reports itself connected).
  static bool IsConnectionLostMessage(const QString &ErrorMsg, bool AConnected);
  // Places LoginUserName where the audit triggers read it: the context variable
  // USER_SESSION.USER_NAME on Firebird, the table "##SESSION_INFO_<session id>" on
  // MS SQL Server. The name travels as a parameter value.
  void CreateAuditConstsOnDB(TDkAdConnection *aConnection);
  // The statement CreateAuditConstsOnDB runs, with its one parameter :USER_NAME.
  static QString AuditConstsSQL(DkGenel::TDatabaseType ADatabaseType);
  // The database's ENDECRYPT(Value, Index) as text ("" on an error).
  QString EnDeCryptDB(TADConnection *Connection, const QString &Value, int Index);
  // The server's CURRENT_TIMESTAMP through a TADConnection or a TIBDatabase; 0 when it
  // cannot be read.
  TDateTime GetServerDate(TComponent *Connection);
  // Starts (or restarts) the server clock: ServerTimer ticks every 1000 ms and keeps
  // ServerDate; the server is read at once.
  void ServerTarihCreate();
  // One update of the server clock (every tick of ServerTimer).
  void ServerTimerTimer(TObject *Sender);
  static TDateTime GetDate(TDateTime Tarih);
  static TDateTime GetTime(TDateTime Tarih);
  // 23:59:59.059.
  static TDateTime GetLastTime();
  // The engine version text of a TDkAdConnection (cached) or a TIBDatabase; "" otherwise.
  QString GetDBEngineVersion(TComponent *Connection);
  int GetMSSQLEngineVersionInt(TComponent *aConnection);
  DkGenel::TMSSQLDBEnginge GetMSSQLEngineVersion(TComponent *aConnection);
  // The same answers for a version text ("16.0.1000.6").
  static int MSSQLEngineVersionIntOf(const QString &AVersion);
  static DkGenel::TMSSQLDBEnginge MSSQLEngineVersionOf(const QString &AVersion);
  // The host part of DBServer (up to its first backslash).
  QString KPServer() const;
  // The MS SQL Server instances that answer the SQL Server Browser (UDP APort):
  // "(local)" for a default instance, otherwise "SERVER\INSTANCE" (upper case).
  static void FindSQLServers(TStrings *aList, bool OnlyLocalMachine, quint16 APort = 1434);
  // The instances named by one browser reply (its first three bytes are the header).
  static QStringList ParseSQLBrowserReply(const QByteArray &AReply);
  // True when the Firebird client library is of the generation the program needs (3);
  // otherwise the user is told and the installation notes are opened.
  bool FirebirdSurumKontrol();
  static bool FirebirdSurumKabul(const QString &AVersion);
  // The local server's base folder (with a trailing "/"), asked of its services.
  QString GetFirebirdPath(const QString &FBPassword);
  // Installs the user-defined-function library Files into the local server's "UDF"
  // folder; ends the operation silently (EAbort) when refused or when it did not take.
  void FirebirdUDFKopyala(const QStringList &Files, const QString &FBPassword);
  // Waits until the local server's services answer: up to MaxTryNumber tries
  // TryDelayMSec apart, retrying only while the server "cannot attach".
  bool WaitForFirebird(const QString &FBPassword, int MaxTryNumber, int TryDelayMSec, bool ShowError);
  // Recomputes the statistics of every index (Firebird only).
  bool ReBuildIndexInFB(TADConnection *Connection);

  // =====================================================================================
  // SQL text builders (DkGenelSQLText.cpp): literals in the form the current database
  // (DatabaseType) expects, recurring statement pieces and schema adaptations.

  // "5.Mar.2024 9.5.0" on Firebird, "5.Mar.2024 9:5:0" on MS SQL Server (the time only
  // when the date type asks for it); NullValue for a date of 0 or less.
  QString SQLTarihCevir(TDateTime Tarih, const QString &NullValue = QString(),
                        DkGenel::TDkGenelDateType FilterType = DkGenel::adtDefault) const;
  QString SQLTarihCevir(TDateTime Tarih, DkGenel::TDkGenelDateType FilterType) const {
    return SQLTarihCevir(Tarih, QString(), FilterType);
  }
  // "NULL" for no date, otherwise the quoted SQLTarihCevir text.
  QString SQLTarihCevirQ(TDateTime Tarih, DkGenel::TDkGenelDateType FilterType = DkGenel::adtDefault) const;
  // Hour, minute and second with the dialect's separator; "" for exactly 1.0.
  QString SQLSaatCevir1(TDateTime Saat) const;
  // "NULL" for a null field, otherwise SQLSaatCevir1 of its value (unquoted).
  QString SQLSaatCevir2(TField *Field) const;
  // "NULL" for a null field, otherwise the quoted SQLSaatCevir1 text.
  QString SQLSaatCevirIns1(TField *Field) const;
  // "" for exactly 1.0, otherwise the quoted SQLSaatCevir1 text.
  QString SQLSaatCevirIns2(TDateTime Saat) const;
  // The number with "." as decimal separator (shortest form, 15 significant digits).
  static QString SQLSayiCevir(Extended Value);
  // DefaultValue for 0, otherwise the quoted number text.
  static QString SQLSayiCevirIns(Extended Value, const QString &DefaultValue);
  // The number read from a text with "." as decimal separator; DefaultValue when it is
  // no number.
  static Extended SQLdenSayiCevir(const QString &Value, Extended DefaultValue);
  // Reads a date literal ("5.Mar.2024", "5.Mar.2024 9:5:0"); EConvertError when malformed.
  static TDateTime SQLDateStrToDate(const QString &Tarih);
  // DefaultValue for a blank text or "NULL" in any case; otherwise the text, quoted when
  // TirnakEkle.
  static QString SQLGetStr(const QString &Value, bool TirnakEkle, const QString &DefaultValue);
  // The parts between separators (line breaks also separate; a trailing empty part is
  // dropped), each quoted, joined with ","; "''" for a blank text.
  static QString SQLInOlustur(const QString &AValue, QChar ASeperator = QLatin1Char(','));
  // The condition tail for a value: "='v'", " LIKE 'v%'", " IS NULL" ...
  static QString SQLFiltreKodOlustur(const QString &Value, DkGenel::TSQLFilterTypeA SQLT);
  // SUBSTRING in the dialect's form, the code quoted first when AddQuoted.
  QString SQLSubStr(const QString &SQLCode, int Start, int Count, bool AddQuoted) const;
  // The text limits its rows (" FIRST ", " TOP " or "ROWS ").
  static bool IsSQLFirst(const QString &SQLStr);
  // The select list of a query's data fields with an origin ("T.A,T.B AS X").
  static QString GetQuerySelectSQL(TDataSet *aQuery);
  // The distinct non-empty values of a field for an IN list (at most 1300), "-1" when
  // there is none; the current record and the controls are restored.
  static QString DkSQLListFunc(TDataSet *Ds, const QString &FieldName, bool AddQuoted);
  // Adds "INSERT INTO T(A,B) VALUES(1,2);" (values as given).
  static void SQLInsertEkle(TStrings *List, const QString &TableName, const QStringList &Fields,
                            const QStringList &Values);
  // Inserts a condition line before the statement's GROUP BY or ORDER BY line, or adds it
  // at the end.
  static void SqlSartEkle(TStrings *ASList, const QString &ASart);
  // Every "Alias." becomes "Value." for each pair (case-sensitive).
  static QString AliasReplaceStr(const QString &Text, const QStringList &Aliases,
                                 const QStringList &Values);
  // The same on the SQL of a TDkAdQuery or TDkIBQuery; a TDkAdQuery's AliasList gets
  // the "alias=value" lines.
  static void AliasReplace(TDataSet *Query, const QStringList &Aliases, const QStringList &Values);
  // Adapts a schema statement written for Firebird to the current database.
  QString UpdateSQLReplaceStr(const QString &ASql) const;
  // One record per word-wrapped line of AValue (width MaxSize, or the field's size when
  // 0), broken after the break characters, quoted text kept whole.
  static void StringToDataSet(TDataSet *aDs, const QString &aFieldName, const QString &AValue,
                              const QString &aBreakChar = QStringLiteral(" -\t"), int MaxSize = 0);
  // Fills the placeholders "[FIELD]" and "[#pattern;FIELD]" from the current record.
  static QString StringToDataSetReplace(const QString &AText, TDataSet *ADataSet);
  // Totals of a list: SumQ runs FilterQ's statement as QueryMathAyarla prepares it, with
  // FilterQ's parameters, its first line replaced by SelectSQL (the totals' select list
  // with its FROM) and EkSQL, when not blank, added as the last line; SumQ is opened.
  void SQLSUM(TDkAdQuery *SumQ, TDkAdQuery *FilterQ, const QString &SelectSQL, const QString &EkSQL);
  void SQLSUMIB(TDkIBQuery *SumQ, TDkIBQuery *FilterQ, const QString &SelectSQL, const QString &EkSQL);

  // =====================================================================================
  // Text and number utilities (DkGenelTextUtils.cpp).

  // Rounds to Hassasiyet decimals (the library's rounding of every amount).
  static Extended SayiYuvarla(Extended GelSayi, Extended Hassasiyet,
                              DkGenel::TSayiYuvarlaDrmA YuvarlamaTuru = DkGenel::sydOtomatik);
  // Absolute value of the rounded value.
  static Extended DkABS(Extended Value, int Ondalik);
  // Amounts in words: Turkish (words through the translation), Azerbaijani, English.
  QString SayiyiYaziyaCevir(Extended Sayi, int ParaOran, const QString &ParaSimge,
                            const QString &KurusSimge) const;
  static QString SayiyiYaziyaCevirAzr(Extended Sayi, int ParaOran, const QString &ParaSimge,
                                      const QString &KurusSimge);
  static QString SayiyiYaziyaCevirEng(Extended Sayi, int ParaOran, const QString &ParaSimge,
                                      const QString &KurusSimge);
  // "1 Gün 2 Saat 5 Dk." (seconds dropped).
  QString SureyiYaziyaCevir(int aSaniye) const;
  // The library's case rule: the system locale's linguistic casing (Turkish i/İ, ı/I).
  static QString DkUpperCase(const QString &Value);
  static QString DkLowerCase(const QString &Value);
  // Plain ASCII upper case for identifiers and codes (Turkish letters to their base
  // letters, the apostrophe to character 0).
  static QChar CharFUpEng(QChar AStr);
  static QString FUPEng(const QString &AStr);
  // Named blocks "<[Name]>" ... "</[Name]>" inside a multi-line text.
  static QString StringGetPart(const QString &Value, const QString &BlockName);
  static QString StringDeletePart(const QString &Value, const QString &BlockName);
  static QString StringSetPart(const QString &OldValue, const QString &BlockName,
                               const QString &BlockValue);
  // Splits at every character of Delimiters, empty parts kept; [] for an empty text.
  static QStringList SplitString(const QString &S, const QString &Delimiters);
  // The ItemIndex-th (from 1) item divided at the one-character separator, trimmed.
  static QString GetValueItems(const QString &AValue, int ItemIndex, const QString &AAyrac);
  static bool StringEmpty(const QString &Text);
  // Line breaks to Seperator (and every "&" removed), and back to CR LF.
  static QString EncodeLineBreak(const QString &Value, const QString &Seperator);
  static QString DecodeLineBreak(const QString &Value, const QString &Seperator);
  // DonusTipi 1: the given names, otherwise the surname (split at the last blank).
  static QString AdSoyadAyir(const QString &Str, qint16 DonusTipi);
  // "#RRGGBB" of a colour value 0x00BBGGRR.
  static QString ColorToHTML(std::uint32_t aColor);
  // The whole text reads as a 64-bit integer.
  static bool IsNumeric(const QString &AValue);
  // The field class named by the text (trimmed, case-blind); None for anything else.
  static DkGenel::TFieldClass StrToFieldClass(const QString &FieldClass);
  // Puts each value into the first empty slot (all slots emptied first with Clear).
  static void SetStringArrayYuz(std::array<QString, 100> &Arr, const QStringList &Values, bool Clear);
  // Copies the named published properties from Source to each target; the first failure
  // ends the copy (shown with ShowError).
  void AssignObject(TObject *Source, const QList<TObject *> &Targets, const QStringList &PropNames,
                    bool ShowError);
  static QString BooleanToStr(bool Bool, const QString &TrueStr, const QString &FalseStr);
  static int BooleanToInt(bool Bool, int TrueValue, int FalseValue);
  static bool IntToBoolean(int Bool, int TrueValue, int FalseValue, bool Default);
  static bool StrToBoolean(const QString &Str, const QString &TrueStr, const QString &FalseStr,
                           bool Default);
  // A text as a 64-bit whole number: an integer, or a number rounded as the run-time
  // rounds (half to even); false when it is neither. The text is read as it stands
  // (trim it first).
  static bool TryStrToLargeint(const QString &S, qint64 &Value);
  static Extended VarToFloat(const Variant &Value, Extended Default);
  static int VarToInteger(const Variant &Value, int Default);
  static qint64 VarToLargeint(const Variant &Value, qint64 Default);
  static Variant DkIfThenV(bool AValue, const Variant &ATrue, const Variant &AFalse);
  static bool DkIn(const QString &Value, const QStringList &Values);
  // The smaller value; with ZeroCnt a zero is passed over.
  static Extended DkMin(Extended Value1, Extended Value2, bool ZeroCnt);
  // The positive fraction as the general number format writes it (1.25 -> 0.2500000001).
  static Extended DkFrac(Extended Value);
  // Ends the form's wait indication, enables the dataset's controls and aborts silently.
  [[noreturn]] void DkAbort(QWidget *Form, TComponent *ActionList, TDataSet *Ds);
  // Waits MSec milliseconds while the application's messages are processed.
  static void DkDelay(unsigned MSec);
  static int GetTextWidth(QWidget *Form, const QString &Str);
  // The text (with four blanks) fitted into Width-1 pixels, its middle elided.
  static QString GetEllipsisString(const QFont &Font, const QString &Text, int Width);
  // Sorts the lines by their value as numbers (a line that is no number raises).
  static void StringListExtendedSort(TStrings *SList);
  // Fuzzy search: the score of a search text in a source text (0 .. 100 and above), and
  // the source lines scored and sorted best first into aDestList.
  static Extended StringSearchScoreBase(const QString &aSourceStr, const QString &aSearchStr);
  static void StringSearchScoreList(TStrings *aSourceList, TStrings *aDestList,
                                    const QString &aSearchSt, Extended aMinScore, int aFirstLine);

  // =====================================================================================
  // Business calculations and identity-number check (DkGenelBusiness.cpp).

  // The side of a balance: AlacakStr ("Alacak") when Deg1 - Deg2 < 0, BorcStr ("Borç")
  // when > 0, SifirStr ("Sıfır") when 0, after rounding both to Ondalik decimals.
  QString BorcAlacakHesapla(Extended Deg1, Extended Deg2, int Ondalik, const QString &BorcStr,
                            const QString &AlacakStr, const QString &SifirStr) const;
  static Extended KDVTutariHesapla(Extended Matrah, Extended KDVOrani, int Ondalik);
  // Withheld part of a VAT amount, and the part that stays with the seller (Tev1/Tev2).
  static Extended TevkifatHesaplaAlis(Extended KDVTutari, int Tev1, int Tev2, int Ondalik);
  static Extended TevkifatHesaplaSatis(Extended KDVTutari, int Tev1, int Tev2, int Ondalik);
  // "5/10" -> 5, 10; bad parts read as 0.
  static void StringToTevkifat(const QString &Str, int &Tev1, int &Tev2);
  // Display and edit formats of amount fields with BasamakSayisi decimals.
  static void HassasiyetBul(QString &DispVar, QString &EditVar, qint16 &DecimalVar, int BasamakSayisi);
  // The formats of SourceDs' floating-point fields go to DestDs' fields of the same name.
  static void HassasiyetKopyala(TDataSet *SourceDs, TDataSet *DestDs);
  // Decimal places and display format of the calculator edits among the components.
  static void JvCalcHassAyarla(const QList<TComponent *> &Edits, const QString &DisplayFormat,
                               int DecimalPlaces);
  // The display key of the analysis period of kind Analiz (0 day ... 5 year) that holds
  // Tarih, with its sort date (the period's last day) in YilSira.
  QString AnalizGunBul(int Analiz, TDateTime Tarih, TDateTime &YilSira) const;
  // The display text of a stored period code ("32024" + period ...).
  QString AnalizGunBulDB(const QString &Value) const;
  // Length of the overlap of two periods (0 without overlap), in the arguments' unit and
  // in whole minutes.
  static Extended KesisenSureExt(Extended Baslangic1, Extended Bitis1, Extended Baslangic2,
                                 Extended Bitis2);
  static int KesisenSureInt(TDateTime Baslangic1, TDateTime Bitis1, TDateTime Baslangic2,
                            TDateTime Bitis2);
  // The value of an arithmetic expression typed into a numeric entry (+ - * /, brackets and
  // the routines Ceil, Floor, Frac, Exp, Int, Power, Sqrt);
  // "Hatalı işlem girişi." and ADefault for one that does not parse, ADefault silently
  // when it cannot be computed.
  Extended ExecuteMathScript(const QString &AScript, Extended ADefault);
  // Stores the evaluated value in MathScriptDeger.
  void MathScriptSonuc(Extended AValue);
  // The expression evaluator's routines: declared to its compiler (MathScriptSonuc, Ceil,
  // Floor, Frac, Exp, Int, Power, Sqrt, in this order) and bound at run time
  // (MathScriptSonuc to this component, the others to the mathematical routines).
  static void PSScriptCompImport(TObject *Sender, class TDkMathCompiler *x);
  void PSScriptExecImport(TObject *Sender, class TDkMathExec *se, class TDkMathClassImporter *x);
  // The Turkish identity number check, and the same with the user message.
  static bool CheckTCNoA(const QString &TCNo);
  void CheckTCNoB(const QString &TCNo, QWidget *Control);

  // Information and error boxes of these families, through DkGenelUtilHooks().
  void UtilMesajBilgi(const QString &AMesaj, int AMesajTipi, QWidget *AControl = nullptr);
  void UtilMesajHata(const QString &AMesaj);

  // =====================================================================================
  // Outside communication: mail and SMS (DkGenelMailSMS.cpp), web requests, JSON and XML
  // (DkGenelWeb.cpp), the accounting web service (DkGenelSDK.cpp), the virtual PBX
  // (DkGenelSanalSantral.cpp) and the program's own process (DkGenelAppControl.cpp).
  // TLS always verifies the server's certificate against the system's trust store.

  // One SMS through the SMS sender program "Sirvani" of SMSAppFolder (with a trailing
  // delimiter): "" when sent, else the reason. Blocks the calling thread until the
  // program ends (it is ended after about 12 seconds).
  QString OtomatikSMSGonder(const QString &SMSAppFolder, const QString &Alici, const QString &Mesaj);
  // One mail over SMTP (with SSL: STARTTLS required, then the login); "" when sent,
  // else "Hata : dd.mm.yyyy:hh:nn " and the error.
  QString OtmMailGonder(const QString &MailSunucu, const QString &GoruntuAdi, const QString &MailAdresi,
                        const QString &KullaniciAdi, const QString &KullaniciPwd, const QString &Alici,
                        const QString &Konu, const QString &Mesaj, int Port, bool SSL,
                        const QStringList &AAttachments);
  // Fills the placeholders OpenChar Table.Field CloseChar with the display texts of the
  // current records of DataSets (TableNames[i] names DataSets[i], case-blind); inserted
  // text is not scanned again. With RaiseOnUnknown an unknown table or field raises.
  QString MakeMailSMSSablon(const QString &Template, const QStringList &TableNames,
                            const QList<TDataSet *> &DataSets, bool RaiseOnUnknown, QChar OpenChar,
                            QChar CloseChar) const;
  // A Turkish mobile number as "90-5ab-cdefghi"; "????????????" when missing or wrong.
  QString CepTelKontrol(const QString &CepTel) const;
  // The digits without one leading "0", after the country code (a blank number as given).
  static QString CepTelKontrolInt(const QString &aCepTel, const QString &aUlkeKodu);
  // SMS-safe text: no tabs, quotes or angle brackets, Turkish letters to ASCII, "&" as
  // "&#38;" (idempotent).
  static QString CepTelHarfDuzelt(const QString &AStr);
  // Every address of the ";"- or line-separated list is well-formed (false for "").
  static bool ValidateEMail(const QString &aMail);
  // "166 karakter 2 SMS" (long SMS allowed) or "-6/160".
  QString SmsMemoLabelCaption(const QString &SmsMesaji, bool IzinLinkiGonder) const;
  // KARAKTERSAYISISERBEST=True in "smsayar.txt" (program folder; UtilsDizini for the
  // product-line component).
  bool UzunSmsAktif() const;
  // Opens "mailto:" and the address with the desktop's mail program.
  static void MailTo(const QString &Adress);

  // GET, resp. POST of ABody as UTF-8, with "no-cache" headers, redirects followed and
  // ATimeOut ms to connect and without data; raises EIdException on a transport error
  // and EIdHTTPProtocolException on an HTTP error code. ASSL is kept for the callers:
  // the address's scheme decides.
  static QString HTTPGetData(const QString &AUrl, bool ASSL, int ATimeOut);
  static QString HTTPPostData(const QString &AUrl, const QString &ABody, bool ASSL, int ATimeOut);
  // A multipart/form-data POST of "name=value" items ("file_" in the name: the file the
  // value names, when it exists); the answer, or "CONNECTIONERROR" and the error; "<br>"
  // becomes CR LF. Never raises.
  static QString PostDataToServer(const QString &AUrl, const QStringList &AFields, bool ASSL);
  // The form encoding over Windows-1254 bytes, and back.
  static QString HttpEncode(const QString &Text);
  static QString HttpDecode(const QString &Text);
  // Percent-encoding of the UTF-8 bytes, and back (bytes that are no UTF-8 read as
  // Windows-1254).
  static QString UrlEncode(const QString &Text);
  static QString UrlDecode(const QString &Text);
  // The value at the dotted path as text ("" when missing); raises on text that is no JSON.
  static QString JsonValue(const QString &AJsonValue, const QString &AName);
  // Name=value lines of a flat JSON object by plain replacement ("{", "}" and quotes
  // removed, ":" to "=", "," to a line break).
  static std::unique_ptr<TStringList> ParseSimpleJson(const QString &JsonStr);
  // Loads a table-like XML file (ParentNodeName / NodeName / row / cell) into DataSet,
  // one text column per distinct cell name; raises only for a missing file.
  void CreateXMLToDataSet(class TDkXML *XMLDoc, const QString &XMLName, class TDkMemoryData *DataSet,
                          const QString &ParentNodeName, const QString &NodeName, QString &LastXMLFile);
  // "", "DTP", "EDM", "IZIBIZ", "QNB", "SUPER" by number; "" for any other.
  static QString EDevletEntegratorStr(int AIntegratorIndex);
  // Opens the address with the desktop (the default browser for web addresses).
  static void WebTo(const QString &Adress);
  // The quiet version check of the program; true when a newer version exists.
  bool WebdeSurumKontrol(const QString &aProgKodu, const QString &aProgAdi, const QString &aVersiyon);

  // The accounting web service on DBServer's host at Server_UpdatePort. Every call
  // answers the decoded reply, "" when the service cannot be reached.
  // The developer code and password the product is registered under (deployment
  // settings; sent with the login only).
  QString SDK_DevCode;
  QString SDK_DevPass;
  QString SDK_Login(class TIdHTTP *IdHttp);
  QString SDK_Logout(TIdHTTP *IdHttp, const QString &ATrsfPass);
  QString SDK_CariBakiyeleri(TIdHTTP *IdHttp, const QString &ATrsfPass, const QString &AAktifSirketKodu,
                             const QString &AAktifCalismaYili, const QString &AEkSart, const QString &AField);
  QString SDK_FaturaKaydet(TIdHTTP *IdHttp, const QString &ATrsfPass, const QString &AXML,
                           const QString &AAktifSirketKodu, const QString &AAktifCalismaYili);
  QString SDK_FaturaIptal(TIdHTTP *IdHttp, const QString &ATrsfPass, const QString &AXML,
                          const QString &AAktifSirketKodu, const QString &AAktifCalismaYili);
  QString SDK_SiparisKaydet(TIdHTTP *IdHttp, const QString &ATrsfPass, const QString &AXML,
                            const QString &AAktifSirketKodu, const QString &AAktifCalismaYili);
  QString SDK_StokKaydet(TIdHTTP *IdHttp, const QString &ATrsfPass, const QString &AXML,
                         const QString &AAktifSirketKodu, const QString &AAktifCalismaYili);
  QString SDK_IrsaliyeKaydet(TIdHTTP *IdHttp, const QString &ATrsfPass, const QString &AXML,
                             const QString &AAktifSirketKodu, const QString &AAktifCalismaYili);
  QString SDK_IrsaliyeIptal(TIdHTTP *IdHttp, const QString &ATrsfPass, const QString &AXML,
                            const QString &AAktifSirketKodu, const QString &AAktifCalismaYili);
  QString SDK_CariKaydet(TIdHTTP *IdHttp, const QString &ATrsfPass, const QString &AXML,
                         const QString &AAktifSirketKodu, const QString &AAktifCalismaYili);
  QString SDK_CariHrKaydet(TIdHTTP *IdHttp, const QString &ATrsfPass, const QString &AXML,
                           const QString &AAktifSirketKodu, const QString &AAktifCalismaYili);
  QString SDK_CariHrkIptal(TIdHTTP *IdHttp, const QString &ATrsfPass, const QString &AXML,
                           const QString &AAktifSirketKodu, const QString &AAktifCalismaYili);
  QString SDK_TeklifKaydet(TIdHTTP *IdHttp, const QString &ATrsfPass, const QString &AXML,
                           const QString &AAktifSirketKodu, const QString &AAktifCalismaYili);
  // The transport: the command text as Base64 of its UTF-8, POSTed as the form field DATA
  // or appended to the GET link; the reply read back from Base64.
  QString _SDK_HttpMessage(TIdHTTP *IdHttp, const QString &AData, DkGenel::TMessageType AMessageType,
                           int ATimeOut);
  QString _SDK_GetLinkOrj(DkGenel::TMessageType AMessageType) const;
  QString _SDK_GetLoginUrl() const;
  static QString _SDK_GetLogoutUrl(const QString &ATrsfPass);
  static QString _SDK_GetFaturaUrl(const QString &ATrsfPass, const QString &AXML, const QString &AAktifSirketKodu,
                                   const QString &AAktifCalismaYili);
  static QString _SDK_GetFaturaIptalUrl(const QString &ATrsfPass, const QString &AXML,
                                        const QString &AAktifSirketKodu, const QString &AAktifCalismaYili);
  static QString _SDK_GetSiparisUrl(const QString &ATrsfPass, const QString &AXML, const QString &AAktifSirketKodu,
                                    const QString &AAktifCalismaYili);
  static QString _SDK_StokUrl(const QString &ATrsfPass, const QString &AXML, const QString &AAktifSirketKodu,
                              const QString &AAktifCalismaYili);
  static QString _SDK_GetIrsaliyeUrl(const QString &ATrsfPass, const QString &AXML,
                                     const QString &AAktifSirketKodu, const QString &AAktifCalismaYili);
  static QString _SDK_GetIrsaliyeIptalUrl(const QString &ATrsfPass, const QString &AXML,
                                          const QString &AAktifSirketKodu, const QString &AAktifCalismaYili);
  static QString _SDK_CariUrl(const QString &ATrsfPass, const QString &AXML, const QString &AAktifSirketKodu,
                              const QString &AAktifCalismaYili);
  static QString _SDK_CariHrUrl(const QString &ATrsfPass, const QString &AXML, const QString &AAktifSirketKodu,
                                const QString &AAktifCalismaYili);
  static QString _SDK_CariHrIptalUrl(const QString &ATrsfPass, const QString &AXML,
                                     const QString &AAktifSirketKodu, const QString &AAktifCalismaYili);
  static QString _SDK_TeklifUrl(const QString &ATrsfPass, const QString &AXML, const QString &AAktifSirketKodu,
                                const QString &AAktifCalismaYili);
  static QString _SDK_CariBakiyeUrl(const QString &ATrsfPass, const QString &AAktifSirketKodu,
                                    const QString &AAktifCalismaYili, const QString &AEkSart,
                                    const QString &AField);

  // Asks the virtual PBX of the API link to call the number; the call id ("" when none
  // or on failure). Tells the user the outcome (a balloon at HintCtrl, or the box).
  QString SanalSantralCagri(const QString &ApiUrl, const QString &Numara, QWidget *HintCtrl);

  // Ends the own process at once with exit code 0 (DkGenelMesajHooks().ApplicationTerminate
  // when set); nothing is saved or closed first.
  void ApplicationTerminate();
  // Starts the own program again, then ApplicationTerminate.
  void ApplicationRestart();
  // The client upgrade program "Z9ClientUpgrade" of UtilsDizini: with AInstall once per
  // program code (waited for, then the question); without it started for the code.
  bool Z9ClientUpgradeRun(bool AInstall, const QString &AProgKod);
  // True in a remote session (an SSH, XRDP or remote X display session).
  static bool IsRemoteSession();
  // (end of outside communication)

  // =====================================================================================
  // Stored files, pictures and archives (DkGenelFiles.cpp). A stored content is a zlib
  // stream unless the row says otherwise: ZIPLI_DOSYA 0 when the dataset has that column,
  // else OZELKODU "UNZIPPED". A stored name is only ever written out under its base name
  // (every "/" and "\" part stripped), so no row can choose a folder.

  // Stores the file in Field: a new record with AddEdit, else the current one edited. A
  // ".bmp" is stored as JPEG ("<name>.jpg"); with ImageMaxWidth > 0 a picture other than
  // ".gif" is scaled so that its longer side is ImageMaxWidth. KapasiteSiniri: limit in
  // KB of the content stored (compressed size when DosyayiZiple), on insert only: "Maksimum
  // %d KB boyutunda dosya ekleyebilirsiniz." and nothing stored. ASetDosyaAdi names the
  // record (DOSYAADI, at most 75 characters with the extension); BagKodu, when not empty,
  // goes to BAGKODU; DOSYA_KAPASITE and ZIPLI_DOSYA are set when present. Posts. The
  // temporary files go in every case; file and dataset errors reach the caller.
  // DosyaBoyutFIELD has no effect.
  void GDBAddEditFile(const QString &FileName, const QString &BagKodu, TBlobField *Field, bool AddEdit,
                      int KapasiteSiniri, bool DosyayiZiple, const QString &DosyaBoyutFIELD,
                      int ImageMaxWidth, bool ASetDosyaAdi);
  // Reads the stored content of Field (FileName gives its kind by extension and names the
  // copy) into Image (a TImage, an IDkGraphicTarget, an IDkImage32, an IDkPdfViewer or a
  // TBlobField) and, with Open, into TempFileDizini, opened there with the shell verb
  // ShellCommand. With SaveAfterLoad the program is waited for (the main window disabled)
  // and the file is stored back into the current record.
  void GDBFileLoad(const QString &FileName, TComponent *Image, TBlobField *Field, bool SaveAfterLoad, bool Open,
                   const QString &ShellCommand);
  // Writes the stored content to SaveFileName; when it is empty a save dialog offers
  // FileName; cancelling does nothing.
  void GDBFileSaveAs(const QString &FileName, TBlobField *Field, const QString &SaveFileName);
  // The content of a stored record, decompressed when it is stored compressed.
  static QByteArray GDBFileContent(TBlobField *Field);
  // Whether the current record of the field's dataset holds compressed content.
  static bool GDBFileZipped(TDataSet *ADataSet);
  // The name a stored name is written out under: its last part after "/" or "\".
  static QString GDBSafeFileName(const QString &AStoredName);

  // By extension: ".jpg", ".jpeg", ".bmp", ".gif", ".wmf", ".png".
  static bool FileIsPicture(const QString &FileName);
  // Loads the picture file into JPG (".bmp", ".gif", ".jpg", ".jpeg", ".png"); another
  // extension shows "Tanınmayan resim formatı.", a missing file "Resim dosyası
  // bulunamadı.".
  void ConvertToJPG(const QString &ResYolu, QImage &JPG);
  // When OrgFile exists: converted as above and saved as JPEG to DestFile.
  void ConvertToJPG2(const QString &OrgFile, const QString &DestFile);
  // The picture the whole stream holds (JPEG, metafile, icon, GIF, PNG, bitmap tried in
  // this order); a null picture when none loads.
  static QImage GraphicFromStream(QIODevice &Stream);
  // Scales InputFile (".bmp", ".jpg", ".jpeg", ".png") so that its longer side is the
  // maximum (each side at least 50 pixels), saves it to OutputFile when not blank (JPEG at
  // quality 100) and hands it to OutputGraphic (a TImage, an IDkImage32 or an
  // IDkGraphicTarget) and OutputPicture when given. False on any error, or with
  // ShowException an error with the same message.
  static bool SaveScaledImage(int aMaxWidth, int aMaxHeight, const QString &InputFile, const QString &OutputFile,
                              TObject *OutputGraphic, bool ShowException, QImage *OutputPicture = nullptr);
  // The picture in a modal window of its size (300 x 300 to the work area); Esc closes.
  static void FotoGoster(TImage *Image);
  static void FotoGoster32(IDkImage32 *Image);
  // The action's image shows how many files are attached: aRecordCount when above 0,
  // else the store's count for BagKodu; the images with a red count badge are made once
  // per count (FileImageIconList) and reused.
  void MakeFileImageIcon(IDkFileCount *AsDBDosya, const QString &BagKodu, TAction *aAction, TImageList *aImageList,
                         int aDefaultIndex, int aRecordCount);
  // The barcode control painted at its client size, as PNG in line-broken Base64.
  static QString StBarCodeToBase64(QWidget *AStBarCode);

  // Table text: one INI section per record ("RecNo<n>"), one key per field. Writes the
  // current record (or every record) to FileName when it is not blank; the text.
  static QString JvMemorySaveToFile(TDataSet *MemT, const QString &FileName, bool AllRecords);
  // Appends one record per section of the file (or of Value when it is not blank); with
  // AEmptyTable an in-memory table is emptied first.
  static void JvMemoryLoadFromFile(TDataSet *MemT, const QString &FileName, const QString &Value,
                                   bool AEmptyTable);

  // Base64 of the stream from its position to the end, CR LF after every 57 bytes.
  static QString StreamToBase64(QIODevice &AStream);
  // A memory stream of the decoded bytes at position 0, and the same written to a file.
  static std::unique_ptr<QBuffer> Base64ToDecodeStream(const QByteArray &Base64);
  static void Base64ToDecodeFile(const QByteArray &Base64, const QString &AFileName);
  // The bytes as text in the named encoding (empty: 7-bit ASCII, other bytes as "?").
  static QString BytesToString(const QByteArray &AValue, const QString &AByteEncoding = QString());
  // Adds the files (names or wildcard masks) to the archive, encrypted with a non-blank
  // password; ADizinleriEkle keeps folder names and empty folders. 0 on success, else
  // the archive library's error code.
  static int ZipFiles(const QStringList &AFilesList, const QString &AOutputFileName, const QString &APassword,
                      bool ADizinleriEkle);
  // Extracts the archive into the folder, overwriting, with the password; ADizinleriEkle
  // recreates the stored folders. 0 on success, else the archive library's error code.
  static int ZipFileExtr(const QString &AZipFile, const QString &AOutpuFileDir, const QString &APassword,
                         bool ADizinleriEkle);
  // The madCrypt-form cipher of a text under a password, and its reverse.
  static QString MadSifrele(const QString &DataStr, const QString &PasswordStr);
  static QString MadSifreCoz(const QString &DataStr, const QString &PasswordStr);
  // Every UTF-16 code unit bit-inverted (applied twice gives the text back).
  static QString EnDeCrypt(const QString &Value);

  // The value after the first "=" of the line named ValueKey; "" when file or key is missing.
  static QString FileLoadToString(const QString &IniFile, const QString &ValueKey);
  static void StringSaveToFile(const QString &Str, const QString &FileName);
  // From the first three bytes; a missing file raises EInOutError.
  static DkGenel::TDkFileHeader GetFileHeader(const QString &FileName);
  // The program the desktop opens files of the extension with; "" when none.
  static QString GetFileDefaultApp(const QString &Extension);
  // The word processor (the program for ".doc" documents); DocFileName changes nothing.
  static QString GetAssociation(const QString &DocFileName);
  // Opens the file or program with the shell verb "open"; true when it started.
  static bool ShellExec(const QString &FileName, const QString &Params);
  // Help: the topic of ActiveForm's class in ChmFormList ("TFormClass=topic") in the help
  // viewer, or without a form the help file itself.
  static bool RunCHMFile(const QString &ChmFile, TComponent *ActiveForm, TStrings *ChmFormList);
  // Sends a ready printer file to the printer (empty: the default one); 0 on success, else
  // the error code of the failing step.
  static int SpoolFile(const QString &FileName, const QString &PrinterName);
  // Deletes the folder with everything in it; failures are ignored.
  static void DeleteFolder(const QString &AFolder);
  // "<program file> - <text>" to the debug output.
  static void OutputString(const QString &AValue);
  // (end of the stored files, pictures and archives)

  // =====================================================================================
  // SQL execution and transactions (DkGenelSQLExec.cpp). Committing is a commit retaining
  // on Firebird and a plain commit on MS SQL Server; rolling back is a rollback retaining.

  // A new query on the connection and its transaction, opened when Sql is not blank.
  // AOwner this: no owner; nullptr: the application object. The caller frees it.
  TDkAdQuery *QueryCreate(TADConnection *Connection, const QString &Sql, bool UniDirectional,
                          TComponent *AOwner);
  // The same for a background thread: built under ThreadCriticalSec, without owner.
  TDkAdQuery *QueryCreateT(TADConnection *Connection, const QString &Sql, bool UniDirectional);
  // A new IBX query owned by the application object, on the database's default transaction.
  TDkIBQuery *QueryCreateIB(TIBDatabase *Database, const QString &Sql, bool UniDirectional);
  // Runs one statement and answers the first value of its first row (DefaultValue when
  // there is none or it is null). Always commits the connection's transaction, also the
  // caller's pending work. Without ShowException every error is hidden; with it the error
  // is raised again after the commit.
  Variant SQLCalistir1(TADConnection *Connection, const QString &SQLStr, const Variant &DefaultValue,
                       bool ShowException = false, bool AExecSQL = false);
  // Opens the statement on the query; true when it gives rows.
  bool SQLCalistir2(TDkAdQuery *Query, const QString &SQLStr);
  // IBX forms (Firebird only); SQLCalistirIB1 and SQLCalistirIB3 hide every error.
  Variant SQLCalistirIB1(TIBSQL *IBSQL, const QString &SQLStr, const Variant &DefaultValue,
                         bool SonucuKapat, bool Commit);
  bool SQLCalistirIB2(TDkIBQuery *Query, const QString &SQLStr);
  Variant SQLCalistirIB3(TIBTransaction *Trs, const QString &SQLStr, const Variant &DefaultValue,
                         bool Commit);
  bool SQLCalistirIB4(TIBDataSet *DataSet, const QString &SQLStr);
  // Runs every line of every list as one statement (the line and Terminator) inside the
  // connection's transaction; the lists are emptied. False, and nothing done, when the
  // connection is closed or there is no script. The first failing statement stops the
  // run and is raised with its message and position (FUpdateError).
  bool SQLCalistirScr(TADConnection *Connection, const TDkScriptList &Scripts, bool Commit,
                      const QString &Terminator = QStringLiteral(";"), bool ShowCursor = true);
  bool SQLCalistirScrIB(TIBTransaction *Trs, const TDkScriptList &Scripts, bool Commit,
                        const QString &Terminator = QStringLiteral(";"), bool ShowCursor = true);
  // Reopens the query with its parameters by position; true when it gives rows.
  bool DataSetAcInt(TDataSet *DataSet, const QVariantList &Params);
  // Reopens only when forced, closed, or standing on another key than Params[0].
  bool DataSetAcIntA(TDkAdQuery *Query, const QVariantList &Params, bool Force);
  bool DataSetAcIntIB(TDataSet *DataSet, const QVariantList &Params);
  // Row counts of list queries: -1 (KayitSayisiAl1, IB1, IB3) or ResultDefault on error.
  int KayitSayisiAl1(TDkAdQuery *Ds, const QString &TableName, const QString &Kod);
  int KayitSayisiAl2(TADConnection *Connection, const QString &TableName, const QString &BlKoduName,
                     const QString &Sart, int ResultDefault);
  QString KayitSayisiAlBase(const QString &SQLText, const QString &BlKoduField) const;
  int KayitSayisiAlIB1(TIBQuery *Ds, const QString &TableName, const QString &Kod);
  int KayitSayisiAlIB2(TIBSQL *IBSQL, const QString &TableName, const QString &BlKoduName,
                       const QString &Sart, int ResultDefault);
  qint64 KayitSayisiAlIB3(TIBQuery *Ds, const QString &BlKodu);
  // Prepares a list query's SQL for counting or totalling (the list is changed too).
  void QueryMathAyarla(TADQuery *Query);
  void QueryMathAyarlaIB(TIBQuery *Query);
  QString QueryMathAyarlaBase(TStrings *SQLList) const;
  // Executes a stored-procedure query (committed here only on MS SQL Server).
  void ExecProc(TADQuery *Query);
  // The procedure parameter of that name ("@" put before it on MS SQL Server).
  TParam *ParamByName(TADQuery *Proc, const QString &ParamName) const;
  // Empties (Firebird) or drops (MS SQL Server) a user's scratch table; errors ignored.
  void EmptyTempTable(TADConnection *Connection, const QString &TableName, qint64 UserId);
  // "" on Firebird, "_" and the user id on MS SQL Server.
  QString GetTableSuffix(qint64 UserId) const;
  // Reopens the dataset on the same record (by its first field).
  void DataSetYenile(TDataSet *UniDataSet);
  // Starts the connection's transaction (its transaction object's when it has one) unless
  // one is active.
  void TrsStart(TADConnection *Connection);
  void TrsCommit(TADConnection *Connection);
  void TrsRollBack(TADConnection *Connection);
  static void TrsCommitIB(TIBTransaction *Trs);
  static void TrsRollbackIB(TIBTransaction *Trs);
  // A new IBX transaction (read_committed, rec_version, nowait) owned by the database's owner.
  TIBTransaction *CreateTransactionIB(TIBDatabase *aConnection);
  // Cancels the cached updates of every open query.
  void TrsRollbackA(const QList<TDataSet *> &Queries);
  // Saves a card as one unit of work: applies the cached updates of the datasets, runs the
  // scripts, clears the change logs and commits. Any failure rolls back, puts the first
  // dataset back into edit mode with its changes pending, and raises the same message.
  void TrsCommitA(TADConnection *Connection, const QList<TDataSet *> &DataSets,
                  const TDkScriptList &Scripts, bool ShowCursor = true, bool Commit = true);
  // TrsCommitA, then frees every dataset given (also when it failed).
  void TrsCommitA1(TADConnection *Connection, const QList<TDataSet *> &DataSets,
                   const TDkScriptList &Scripts, bool ShowCursor = true, bool Commit = true);
  // Saves across two databases (company and file database): the card's work in the first,
  // SecondScript in the second (when it is connected), committed in both or in neither
  // (two-phase). A failure rolls both back, puts the first dataset back into edit mode with
  // its changes pending and raises the same message; only when both had prepared and a
  // commit then failed (a lost connection) the changes count as saved, and the error says
  // which database keeps the prepared transaction.
  void TrsCommitB(TADConnection *Connection, const QList<TDataSet *> &DataSets,
                  const TDkScriptList &Scripts, TADConnection *SecondConnection, TStrings *SecondScript);

  // =====================================================================================
  // Record codes and generators (DkGenelGenerators.cpp). Codes are 64-bit; -1 is failure.

  // The next value of the generator (Step 0: the current value). Commits the connection's
  // transaction.
  qint64 NewKodu(TADConnection *Connection, const QString &GeneratorName, int Step);
  qint64 NewKoduFB(TADConnection *Connection, int Step, const QString &GenName);
  virtual qint64 NewKoduMSSQL(TADConnection *Connection, int Step, const QString &GenName);
  qint64 NewKoduFBIB(TIBDatabase *DataBase, TIBTransaction *Transaction, int Step,
                     const QString &GenName);
  // Fills a null field with the next code (a field with a value keeps it; -1 on failure).
  void NewKoduField(TADConnection *Connection, TField *Field, const QString &GeneratorName);
  void NewKoduFieldIB(TIBTransaction *Transaction, TField *Field, const QString &GeneratorName);
  // The generator's current value, and setting it (the next code with step 1 is the value
  // + 1). Both raise the database error. The value must be an integer.
  qint64 GeneratorGetValue(TADConnection *aConnection, const QString &aGenName);
  void GeneratorSetValue(TADConnection *aConnection, const QString &aGenName, const QString &aNewValue);
  // The statement that aligns GEN_IDT with a table's largest key (MS SQL Server before
  // 2012), "" otherwise.
  QString GeneratorSetValueStr(TADConnection *aConnection, const QString &aTable,
                               const QString &aBlKodu, const QString &aGenName);
  // The number left-padded with "0" to BasSay characters (a longer one is not cut).
  static QString NumaraUret(Extended Numara, int BasSay);
  // 32 upper-case hexadecimal digits (MD5 of the time and a random number).
  static QString GenerateRandomString();
  // (end of SQL execution and record codes)

  // =====================================================================================
  // Messages and dialogs (DkGenelMessages.cpp). Every routine but OzelDiyalog is offered
  // to OnMessageHook first; a box is preceded by WM_DOKUNMATIKDIYALOG posted to Handle.
  // Answers are the standard dialog results: 1 OK, 2 Cancel, 6 Yes, 7 No.

  // Information: a balloon on Control when MesajTipiA is not 1 and BalloonHint is a
  // TBalloonHint, otherwise the box "<title> - Bilgi" with OK. Mesaj is shown as given.
  void MesajBilgi(const QString &Mesaj, std::uint16_t MesajTipiA, QWidget *Control = nullptr);
  void MesajBilgiB(const QString &Mesaj, QWidget *Control = nullptr);
  // When Sart: focus Control, MesajBilgi, silent abort (EAbort); a hook that accepts
  // mhtMesajBilgiExit returns normally.
  void MesajBilgiExit(bool Sart, const QString &Mesaj, std::uint16_t MesajTipiA, QWidget *Control = nullptr);
  void MesajBilgiExitB(bool Sart, const QString &Mesaj, QWidget *Control = nullptr);
  // MesajBilgiExit in dataset events: one EnableControls step first when the controls
  // are disabled; an empty Mesaj aborts without a message.
  void MesajBilgiExitDs(TDataSet *Ds, bool Sart, const QString &Mesaj, std::uint16_t MesajTipiA,
                        QWidget *Control = nullptr);
  // True when Sart is false; otherwise focus, message and false (never aborts).
  bool MesajBilgiExitF(bool Sart, const QString &Mesaj, std::uint16_t MesajTipiA, QWidget *Control = nullptr);
  // Yes/No box "<title> Soru" with style Pos + Iconx + 4; 6 or 7.
  int MesajYESNO(const QString &Mesaj, int Pos, int Iconx);
  // The delete question (Yes/No, DefaultButonState 0 or 256) and the save-on-close
  // question (Yes/No/Cancel), both titled "Soru".
  int MesajGosterONAY(DkGenel::TMesajGosterONAYTipi MsgDrm, std::uint16_t DefaultButonState);
  // The message form with caller-given buttons (kind 0 warning, 1 error, 2 information,
  // 3 confirmation, 4 custom); the result of the button pressed, -1 for the close box.
  int OzelDiyalog(int ADiyalogTipi, const QString &ABaslik, const QString &AMesaj,
                  const QStringList &AButonlar, const QList<int> &ASonuclar, int AVarsayilan);
  // The user explanation of an exception text (never empty). DkZSG: the company-login
  // component (an IDkSirketGiris) or nullptr. Catalogue query failures reach the caller.
  QString HataMesajBul(TADConnection *MasterDB, TComponent *DkZSG, const QString &Mesaj);
  // The explanation of a unique-key violation ("" for other texts).
  QString UNIQUEMesajBul(TADConnection *MasterDB, const QString &Mesaj);
  // The constraint named by a unique-key violation text ("" when none).
  static QString UNIQUEConstraintName(const QString &Mesaj);
  // The notice the user can suppress for good (section "DSA" of <IniDizini>DSA.ini).
  void DSAMesajGoster(const QString &AMesaj, const QString &aDSAName, bool aOtoKapan, int aKapanmaSuresi);
  // Appends "dd.mm.yyyy hh:nn : <Error>" to <IniDizini>Error.Log; errors are ignored.
  void AddError(const QString &Error);
  // Enter acts as Tab: Key becomes the null character and the form's active control gets
  // a Tab key press.
  static void TabMesaj(QWidget *Form, QChar &Key);
  // Runs the exit checks of the focused control (CM_EXIT).
  static void ControlExitMessage();
  // The error box "<title> - Hata" with OK (offered to the hook as mhtMesajBilgi).
  void MesajHata(const QString &Mesaj);
  // The standard box: text, caption and message-box style flags; the answer.
  int MesajKutusu(const QString &AText, const QString &ACaption, int AFlags);
  // (end of messages and dialogs)

  // --- Open-form routine (dklib/controls/DkGenelFormGoster.cpp).
  // Checks the right, reuses an open instance or makes a new one, prepares it and shows it
  // as an MDI child; WM_DEFAULTAYARYUKLE is sent before it returns, WM_OZELISLEMLER posted
  // (a form shown again gets WM_DATASETLOCATE posted). MultiCreateDurumKodu: -1 always a
  // new instance, >= 0 a state code, other negative values no state code.
  void FormGoster(const TFormClass &FClass, TForm *&Form, bool Showing, bool MultiCreate = false,
                  TZenvaraFormYetkiKontrol FormYetkiKontrol = {}, TNotifyEvent AssignFormHeader = {},
                  TObject *DkTabMenu = nullptr, bool Performans_KSY = false, bool Performans_VKEND = false,
                  TDkFFormExtPopup *DkExtPopup = nullptr, std::int16_t MultiCreateDurumKodu = -2,
                  bool SinirsizMultiForm = false, TComponent *FormOwner = nullptr,
                  TStepStateEvent AStepState = nullptr);
  // The first MDI child of the main form (MDI order) of FClass or a descendant whose
  // published FormDurumKodu equals the code (any code when it is negative); nullptr: none.
  TForm *FindFormClass(const TFormClass &FClass, int FormDurumKodu);
  // Double-click of a form header: its form between maximised and normal.
  void FormMinimizeMaximize(TObject *Sender);
  // The component owned by Control (frames searched too) whose name is exactly
  // ComponentName (case matters); nullptr when none.
  using TComponent::FindComponent;
  static TComponent *FindComponent(TComponent *Control, const QString &ComponentName);
  // Visits the components owned by AOwner in ownership order; a frame (a control that owns
  // components, not a form or a record navigator) has its own components visited first,
  // then itself.
  static void WalkComponents(TComponent *AOwner, const std::function<void(TComponent *)> &AVisit);
  // A tab sheet caption with its accelerator ampersand; AUsed collects the characters
  // taken within one FormGoster call.
  static QString TabSheetAccelerator(const QString &ACaption, QStringList &AUsed);
  // Sizes a child form by FormDurum (OnFormBoyutlandir first): at the top left, fitted to
  // the main form's client area under the tab bar; FormBoyutlandirA uses the component's
  // FormGosterimTipi and FormMaximized (dklib/controls/DkGenelFormBoyut.cpp).
  void FormBoyutlandir(TForm *Form, DkGenel::TDkFormGosterimTipi FormDurum, bool Maximized);
  void FormBoyutlandirA(TForm *Form);
  // Shows an existing panel modally in a window of its own and puts it back afterwards;
  // the modal result (dklib/controls/DkGenelPanelGoster.cpp).
  int PanelFormGoster(class TPanel *Panel, const QString &Title, bool OldWH, bool FormHeaderVisible,
                      bool AInvaliDate);
  // Shows an existing panel in a borderless window with a header under PositionComp; the
  // panel goes back to its parent when the window closes.
  void PanelPopupGoster(class TPanel *Panel, class TControl *PositionComp, const QString &Title, bool ShowTitle,
                        bool ActivateForm);
  // Shortcut handler of forms with pages: Ctrl+Tab (Ctrl+Shift+Tab) moves the page
  // control of the active child's focused control to the next (previous) page.
  void FormShortCut(TWMKey &Msg, bool &Handled);
  // (end of the open-form routine)

  // --- Custom field columns (dklib/controls/DkGenelOzelAlan.cpp).
  // For the module Modul, reads the custom field definitions through Connection and gives
  // FDataset a persistent field for each one it does not have yet ("OZELALANTANIM_" and the
  // definition's key, of the definition's kind, BASLIK as its display label); with a grid,
  // a column for each new field (title, width, drop-down rows, the choices as pick list).
  // Kind 0 and kinds above 8 make nothing. Database errors raise to the caller.
  void OzelAlanTanimCreate(TDkAdConnection *Connection, TDataSet *FDataset, const QString &Modul,
                           TDKRXDBGrid *Grid);

  // --- Grid routines (dklib/controls/grid/DkGenelGrid.cpp).
  // The first column whose field name is FieldName (case-sensitive); nullptr when none.
  class TColumn *GriddeAlanBulCol(TDKRXDBGrid *Grid, const QString &FieldName);
  // Its position, counting with VisibleControl only visible columns as matches; -1 when
  // none.
  int GriddeAlanBulIndex(TDKRXDBGrid *Grid, const QString &FieldName, bool VisibleControl);
  // Shows (Vsb) or hides the first column of field Alan; GriddeAlanSaklaA every column
  // whose field is in Alanlar.
  void GriddeAlanSakla(TDKRXDBGrid *Grid, const QString &Alan, bool Vsb);
  void GriddeAlanSaklaA(TDKRXDBGrid *Grid, const QStringList &Alanlar, bool Vsb);
  // Removes every column whose field is in Alanlar, last to first.
  void GriddeAlanSil(TDKRXDBGrid *Grid, const QStringList &Alanlar);
  // Sizes the grid, or with ParentVar its parent, to show all its rows.
  void GridParentYukseklikAyarla(TDKRXDBGrid *Grid, bool ParentVar, int EkDeger, int MaxHeight);
  // The spreadsheet name of a 1-based column: 1 "A", 27 "AA", 703 "AAA".
  static QString GridCollNameBul(int ACollIndex);
  // 2 pixels right of the current cell and 2 below a default-height row at its top: on
  // the screen, or in the grid parent's coordinates.
  QPoint GridXY(TDKRXDBGrid *Grid, bool ScreenPosition);
  // Opens the pick list of the active grid cell of Form.
  void GridPickListAutoPopup(TForm *Form);
  // The title-click road of forms that handle the grid's title button themselves: the
  // combo selects the clicked field's origin (a display field "X_C" without origin that
  // of X) and, when the selection changed, Filtrele's handler runs with the combo as sender.
  void GridTitleClick(TDataSet *DataSet, class TDkLangComboBox *Combo, TField *Field, class TAction *Filtrele);
  // Shows the grid full screen (modal): TK_DkRXDBGridTamEkranF owned by the application,
  // translated, freed when closed.
  void GridTamEkran(TDKRXDBGrid *Grid);
  // Copies the data field name of the main form's active child's focused control to the
  // clipboard and tells so on that control (the action Ctrl+Alt+F9 runs it).
  void GetActiveDBField(TObject *Sender);

  // --- Closing forms (dklib/controls/DkGenelFormClose.cpp).
  // A dataset in edit or insert state asks the save-on-close confirmation (the answer goes
  // to Cevap): No cancels it, Yes posts it, any other answer aborts silently so that the
  // form stays open. Returns true.
  bool FormClose_DsKontrol(TDataSet *Ds);
  // FormClose_DsKontrol for each dataset given (nullptr skipped), stopping at a false one.
  bool FormClose_DsKontrolArray(const QList<TDataSet *> &Queries);
  // Closes the MDI children of AForm one by one (at most 20 seconds); true when none is left.
  bool ChildFormClose(TForm *AForm);
  // Closes every MDI child of AForm whose class name is not in AKeep (exact comparison).
  void ChildFormCloseB(TForm *AForm, const QStringList &AKeep);
  // The nearest ancestor of ActiveComp (up to its form) whose Delphi class name is
  // ACompClass; nullptr when the form is reached first.
  static TComponent *ComponentParentBulClass(TComponent *ActiveComp, const QString &ACompClass);
  // True when ParentComponent is on ActiveComp's parent chain, up to and including its form.
  static bool ComponentParentBulComp(TComponent *ActiveComp, TComponent *ParentComponent);
  // (end of closing forms)

  // --- User-interface routines and shortcuts (dklib/controls/DkGenelUIRoutines.cpp).
  // The caption with every ampersand removed.
  static QString AccellTemizle(const QString &MenuCaption);
  // Enabled of every visible action of the list (nil list: nothing).
  static void ActionListEnabled(class TActionList *ActLst, bool Enabled);
  static void ActionVsbEnb(class TAction *Act, bool Value);
  // A new item owned by and appended to AMenuItem.
  static class TMenuItem *AddMenuItem(class TMenuItem *AMenuItem, const QString &ACaption, int AImageIndex);
  // 1 when a visible non-separator child of AMenuItems stands before AItem, else 0.
  static int MenuItemChildVisibleCount(class TMenuItem *AMenuItems, class TMenuItem *AItem);
  // The item and all its parents are visible.
  static bool MenuItemParentKontrol(class TMenuItem *MenuItem);
  // Pops the menu up at the control's top right corner.
  static void ShowPopupMenu(class TPopupMenu *aPopup, class TControl *aControl);
  // The text with every double quote removed.
  static QString GetOrigin(const QString &Origin);
  // An apostrophe is swallowed; Enter acts as Tab unless a combo box is dropped down.
  static void KeyPressKontrol(QWidget *Form, QChar &Key);
  // Hides every page's tab and makes ActiveTab the active page.
  static void PageControlHideAllTabs(class TPageControl *PageCnt, class TTabSheet *ActiveTab);
  // Shortcuts from the user's files in KisayolDizini: "MainMenu.ini" for the main menu,
  // "ShortCuts.ini" for a form's action list, "Database.ini" for the record actions.
  void KisayolAktarAnamenu(class TMainMenu *MainMenu);
  void KisayolAktarForm(class TActionList *ActionList);
  void KisayolAktarNavigator(class TActionList *ActList);
  // Focus: the nearest enclosing tab sheet is shown first (nil: nothing).
  static void SetFocus(TComponent *Comp);
  static void TabSheetOnShow(TObject *Sender);
  // Before a page control changes its page its current page takes the focus.
  static void PageControlChange(TObject *Sender, bool &AllowChange);
  // The sum of the heights of the visible top-aligned controls owned by Control.
  static int ControlGetTopStart(TComponent *Control);
  // Enabled of every control owned by the parent's owner whose parent is ParentControl.
  static void ControlsEnabled(class TControl *ParentControl, bool Enabled);
  // The caption of the menu-type switch from the stored value FieldName (1: desktop menu).
  void KisayolMenuCaptionAyarla(class TDkStorage *FsAyar, class TMenuItem *KisayolMenuItem, const QString &FieldName);
  // Closes the shortcut bars of DkPKF (an IDkKisayolCubuklari), switches the stored menu
  // type between 1 and 2 and saves it, renews MenuDegistirItem's caption and clicks
  // KisayolClickItem.
  void KisayolCubuguDegistir(class TDkStorage *FsAyar, TComponent *DkPKF, class TMenuItem *KisayolClickItem,
                             class TMenuItem *MenuDegistirItem, const QString &FieldName);
  // The component that opened the popup menu.
  static TComponent *PopupMenuToPopupComponent(class TPopupMenu *APopupMenu);
  // Shows the first panel's text again (nothing without panels).
  static void StatusBarRefresh(class TStatusBar *StBar);
  // Copies one image (returns its new index) or, with AImageIndex -1, all images in order
  // (returns -1).
  static int ImageListCopy(class TImageList *SourceImageList, class TImageList *DestImageList, int AImageIndex);
  // A root node for every visible top-level item with tag 2 (caption without ampersands);
  // the first node is selected.
  static void MenuTreeViewAktar(class TMenu *Menu, class TTreeView *TreeView, int ImageIndex, int StateIndex);
  // Opens a visible, enabled tool button's drop-down menu as if its arrow had been clicked
  // (WM_NOTIFY with TBN_DROPDOWN to its tool bar).
  static void SendDropdownMsg(class TToolButton *Button);
  // Repaints the background of each speed bar.
  static void PanelBackground(const QList<class TControl *> &SpeedBars);
  // Images, hints and captions of the shared navigator of DestNav's size (32 or 16 pixels).
  void NavigatorResimAktar(class TDBNavigator *DestNav);
  // Repaints every control owned by Control (errors ignored per control).
  static void ThemeControlRefresh(TComponent *Control);
  // Shortens the captions of an auto-sized tool bar that is wider than its parent.
  static void SetToolBarWidth(class TToolBar *aToolBar);
  // Places a progress bar into a status bar from Left to its right end (implemented beside
  // the progress bar, dklib/controls).
  static void SBarProgressOlst(class TDKProgress *DkPBar, class TStatusBar *StBar, int Left,
                               const QString &Statement);

  // --- Combo and list fillers (dklib/controls/DkGenelComboFill.cpp). Each opens its query
  // one-directional, reads from the first row to the end and frees the query; column 0 is
  // the text shown, column 1 the value stored. Query errors reach the caller (the lists
  // stay cleared).
  // The drop-down list of the combo box (Sender) is widened to its longest item + 40.
  static void ComboBoxAutoDropDownWidht(TObject *Sender);
  // The drop-down handler FormGoster gives to combo boxes without one.
  static void ComboDropDown(TObject *Sender);
  // Every combo's items (and ValueList, when given) cleared, with AddBlank a blank " "
  // first, then column 0 of each row (ValueList: column 1, once per combo); the dataset is
  // closed.
  static void ComboVeriAktarBase(TDataSet *DataSet, const QList<class TComboBox *> &Combos, bool AddBlank,
                                 TStrings *ValueList);
  void ComboVeriAktar(TADConnection *Connection, const QString &Sql, const QList<class TComboBox *> &Combos,
                      bool AddBlank, TStrings *ValueList);
  void ComboVeriAktarIB(TIBDatabase *Database, const QString &Sql, const QList<class TComboBox *> &Combos,
                        bool AddBlank, TStrings *ValueList);
  // The multi-choice edits' DK_Items from column 0 and DK_Values from column 1 (column 0
  // when the query has one column).
  void ComboVeriAktarB(TADConnection *Connection, const QString &Sql, const QList<class TDkLangEditBase *> &Edits);
  // The same on a TADConnection or a TIBDatabase, with AddBlank an empty first entry in both.
  void ComboVeriAktarC(TComponent *Connection, const QString &Sql, const QList<class TDkLangEditBase *> &Edits,
                       bool AddBlank);
  // List i from column i (a TADConnection or a TIBDatabase), with AddBlank an empty first line.
  void StringsVeriAktar(TComponent *Connection, const QString &Sql, const QList<TStrings *> &Lists, bool AddBlank);
  // A grid column's pick list from column 0.
  void PickListVeriAktar(TADConnection *Connection, const QString &Sql, class TColumn *Column);
  void PickListVeriAktarIB(TIBDatabase *Database, const QString &Sql, class TColumn *Column);
  // The user names of Server_UserList, a blank first item and, when DBUserName is not
  // blank, that name as the second item (nil entries skipped).
  void PersonelComboYukle(const QList<class TComboBox *> &Combos);
  // A chosen list kept in a text field (or its named part BlockName), each entry followed
  // by "|", edited in the two-list dialog; stored only when the user confirms.
  void DualListAyarla(const TStrings *SourceList, TField *DBField, const QString &BlockName, const QString &Title,
                      const QString &SourceCaption, const QString &DestCaption);

  // --- Filter collection and wait indication (dklib/controls/filter/DkGenelFiltreToplama.cpp,
  // DkGenelFiltreBekleme.cpp).
  // The WHERE fragment of one filter control (or the grid's selected-rows filter) for the
  // group; "" for any other component.
  static QString CompFiltreKodu(TComponent *AComp, const QString &AFiltreGrubu);
  // The fragments of every filter control of the form's group, in ownership order (frames
  // in place): each a new line of Ds's SQL when Ds is a TDkAdQuery or TDkIBQuery (the
  // answer is then ""), without Ds the answer (each fragment followed by a line break).
  static QString FFormSQLKodAktar(TDataSet *Ds, TComponent *Form, const QString &FiltreGrubu);
  // Resets every enabled filter control of the group.
  static void FFormTemizle(TComponent *Form, const QString &FiltreGrubu);
  // Starts the wait indication: the shared wait form K_FiltreForm, else a wait panel
  // "PanelFILTRE" on the form; the form and the visible actions are disabled. Failures are
  // swallowed.
  void FFormFiltreBasla(QWidget *Form, class TActionList *ActList, const QString &Mesaj);
  // Ends it: the wait form closed or every "PanelFILTRE" freed; the form and the visible
  // actions enabled. Failures are swallowed.
  void FFormFiltreBitir(QWidget *Form, class TActionList *ActList);
  // The control's published F_Customized; false when it has none.
  static bool DkFiltreCompCustomized(TComponent *Control);
  // Rights of the record-audit columns (KAYDEDEN, KAYIT_TARIHI, DEGISTIREN,
  // DEGISTIRME_TARIHI) and of the database operations: the columns hidden (A: removed)
  // without Yetki_KaydDegs; the tab sheet shown exactly with it; "CheckSHOWDELETE",
  // "DkBtnYET1" and "DkBtnYET2" of the sheet's form shown exactly with Yetki_VT_Islem.
  void FFormYetkiliDuzenle(class TTabSheet *TabSheet, TDKRXDBGrid *Grid);
  void FFormYetkiliDuzenleA(class TTabSheet *TabSheet, TDKRXDBGrid *Grid);
  // Sample values in the form's own filter controls (frames not walked).
  static void FFormRasgeleVeriDoldur(TComponent *AForm);

  // --- Sort panel and sort settings (dklib/controls/filter/DkGenelFiltreSiralama.cpp).
  // A page "TabSIRA" ("Sıralama") with the sort frame "FR_FilterSort1" on it; PageIndex -1
  // leaves the page at the end.
  class TTabSheet *CreateFilterSortPage(class TPageControl *Page, int PageIndex, TKeyPressEvent KeyPress);
  // The sortable fields of the query (origin TABLE.FIELD, no blobs) into the combos, sorted
  // by caption, "Yok" first; combo 1 must exist.
  void FFormSiralamaComboAktar(TDataSet *Query, const QList<class TDkLangComboBox *> &Combos);
  // Sorts a value combo's, data-aware combo's, filter combo's or multi-choice edit's
  // captions together with their values.
  static void FFormSiraComboSirala(TComponent *Combo);
  // The ORDER BY line of the form's sort controls (Prefix + "ComboSIRA1".."5", "CheckTERS1"
  // .."5", on "FR_FilterSort1" or the form), also added to the SQL of Ds (a TDkAdQuery,
  // TDkTempData or TDkIBQuery); "" when nothing is chosen.
  static QString FFormSiralamaSQLAktar(TComponent *Form, TDataSet *Ds, const QString &Prefix);
  // The user's choice in IniDizini "FilterSort.Ini" (records of 541 bytes, key Prefix +
  // the form's class name cut to 30 characters). Form is the form or the sort frame.
  // Read and write failures raise EInOutError.
  void FFormSiralamaKaydet(TComponent *Form, const QList<class TDkLangComboBox *> &Combos,
                           const QList<class TCheckBox *> &Checks, const QString &Prefix);
  void FFormSiralamaYukle(TComponent *Form, const QList<class TDkLangComboBox *> &Combos,
                          const QList<class TCheckBox *> &Checks, const QString &Prefix);

  // --- Per-form filter settings and custom filter fields
  // (dklib/controls/filter/DkGenelFiltreAyar.cpp).
  // At the form's opening: the sort combos filled and restored, the custom filter fields,
  // the customisation and the default saved criterion.
  void FFormAyarYukle(TComponent *Form, const QStringList &TableNames, const QStringList &FilterGroups,
                      TDataSet *Query, TKeyPressEvent KeyPress, const QString &Prefix);
  // At its closing: the sort choice, the customisation and the custom fields saved, the
  // custom filter boxes freed.
  void FFormAyarKaydet(TComponent *Form, const QString &Prefix);
  void FFormOzellestirmeKaydet(TComponent *Form, const QString &FileEkParam);
  void FFormOzellestirmeYukle(TComponent *Form, const QString &FileEkParam);
  // A custom filter box for one field in ParentC (nothing when the form has it already).
  void FFormOzelFiltreCreate(const QString &GoruntuAdi, const QString &FieldName, TFieldType FieldTyp,
                             class TScrollBox *ParentC, TKeyPressEvent KeyPress, const QString &FiltreGrubu);
  void FFormOzelKriterKaydet(TComponent *Form);
  void FFormOzelKriterYukle(TComponent *Form, class TDkLangComboBox *SortCombo, const QStringList &TableNames,
                            TDataSet *Query, TKeyPressEvent KeyPress, const QStringList &FilterGroups);
  // Frees the form's custom filter boxes (group boxes of tag 1111).
  static void FFormFiltreFree(TComponent *Form);
  // Gives the form's placement storage the per-user file FormAyarDizini + class name +
  // ".ini" (storage "JvAppIniFileStorage1", path: class name without its first letter and
  // a backslash) and restores the form's placement and stored properties.
  void CreateJvStorage(TForm *Form, class TJvFormStorage *AJvFormStorage);

  // --- Saved filter criteria (dklib/controls/filter/DkGenelFiltreKriter.cpp).
  // Saves the form's filter values into IniFileName under SectionName (empty: a new
  // criterion, asked for), then the customisation with the suffix "2".
  void FFormPopupKriteriKaydet(TComponent *Form, const QString &IniFileName, const QString &SectionName);
  // Loads them (after the form's "TemizleA" reset), with the customisation of suffix "2".
  void FFormPopupKriteriYukle(TComponent *Form, const QString &IniFileName, const QString &SectionName);

  // --- Dataset helpers (DkGenelDataSet.cpp). They work on any dataset of the data layer
  // (queries, memory tables, IBX datasets); errors of the data layer pass to the caller
  // unless a routine says otherwise.
  // Whether the dataset is in the state asked (dksEditInsert: edit or insert).
  static bool DsKontrol(TDataSet *DataSet, DkGenel::TDsKontrolStateA KontrolDrm);
  // Post, resp. cancel, when the dataset is in edit or insert state.
  static void DsPost(TDataSet *Ds);
  static void DsCancel(TDataSet *Ds);
  // In edit state: "Öncelikle kaydı tamamlayınız." at Control and false; otherwise true.
  bool DataSetDeleteEditKontrol(TDataSet *Ds, QWidget *Control);
  // Disables the controls, with IsNilAfterScroll removes the after-scroll handler, and moves
  // to the first record.
  static void DataSetFirstBasla(TDataSet *Ds, bool IsNilAfterScroll);
  // Sets the after-scroll handler (calls it once when assigned and CallAfterScroll), then
  // enables the controls until they are enabled.
  static void DataSetFirstBitir(TDataSet *Ds, std::function<void(TDataSet *)> OnAfterScroll, bool CallAfterScroll);
  // Seeks the record whose KeyFields ("A;B") equal Values (one per field), the dataset
  // reopened first with Reopen; the after-scroll handler is held back meanwhile and called
  // once afterwards. True when found.
  static bool DsLocate(TDataSet *Ds, const QString &KeyFields, bool Reopen, const QVariantList &Values);
  // The record navigation of a card that shows one record of Ds (key field BlKodu). Sender
  // is one of DsFirst, DsLast, DsPrior, DsNext. With FilterDs (the list the card was opened
  // from, when it has an owner) the card steps through the list's rows; otherwise through
  // the keys of Table (EkSart, when not empty, begins with " AND "). The messages are shown
  // at BtnPrior and BtnNext; nothing moves while Ds is being edited.
  void DsPriorNext(TDataSet *FilterDs, TDataSet *Ds, TObject *Sender, TObject *DsFirst, TObject *DsLast,
                   TObject *DsPrior, TObject *DsNext, TComponent *BtnPrior, TComponent *BtnNext,
                   const QString &Table, const QString &BlKodu, const QString &EkSart);
  // Deletes every record; with SoruSorChange SoruSor is off meanwhile and on afterwards.
  void DetayDsTemizle(TDataSet *Ds, bool SoruSorChange);
  // Deletes a record with its dependants in both databases as one unit of work: the
  // statements of SQLListDB1 (one per line) on ConDB1, those of SQLListDB2 on ConDB2 (when
  // given), both committed together, then Ds is closed. On any error both are rolled back,
  // Ds stays open and an error with the same message is raised.
  void DsKayitSil(TDataSet *Ds, TADConnection *ConDB1, TADConnection *ConDB2, TStrings *SQLListDB1,
                  TStrings *SQLListDB2);
  // The date, or Null when it is not above 0.
  static Variant DBDateValueAktar(TDateTime Date);
  // The field takes the date when it is above 0, else it is cleared.
  static void DBDateValueAktar2(TField *Field, TDateTime Date);
  // Display and edit formats of the numeric fields given.
  static void FieldHassAyarla(const QList<TField *> &Fields, const QString &DisplayFormat,
                              const QString &EditFormat);
  // The old value (before the current edit) as an integer; when it is empty, the current
  // value with Default -1, else Default.
  static int FieldOldValueInt(TField *Field, int Default);
  // Every timestamp field becomes a field of FieldClass (same name and position) owned by
  // the dataset; the dataset must be closed.
  void DataSetTimeStampToDate(TDataSet *Ds, DkGenel::TFieldClass FieldClass);
  // Copies the fields of Source's current record into the fields of the same name of Dest
  // (only while Dest is in edit, insert or set-key state); read-only fields and the names
  // in ExcludeFields (exact) are left out; a timestamp field takes only dates above 0.
  static void AssignDsRecord(TDataSet *Source, TDataSet *Dest, const QStringList &ExcludeFields);
  // AssignDsRecord with the pairs of fields looked up once, for copying many records between
  // the same two datasets (whose fields stay as they are meanwhile).
  class TDsRecordAssign {
  public:
    TDsRecordAssign(TDataSet *Source, TDataSet *Dest, const QStringList &ExcludeFields);
    // Copies Source's current record into Dest's, as AssignDsRecord does.
    void Assign() const;

  private:
    struct TPair {
      TField *From, *To;
      bool TimeStamp;
    };
    TDataSet *FDest = nullptr;
    std::vector<TPair> FPairs;
  };
  // Appends a copy of the current record (ExcludeFields left empty); Ds stays in insert state.
  static void DuplicateDsRecord(TDataSet *Ds, const QStringList &ExcludeFields);
  // Appends to Dest the current record of SQL, read with a one-way query on Connection (a
  // TADConnection or a TIBDatabase); Dest stays in insert state.
  void ActiveAssignDsRecord(TComponent *Connection, TDataSet *Dest, const QStringList &ExcludeFields,
                            const QString &SQL);
  // Copies Source into Dest (nullptr: a new memory table without owner, with a copy of
  // Source's fields); AllRecords: every record FilterRecord accepts, each handed to
  // AfterAssign before it is posted; otherwise the current record into Dest's current one,
  // posted with PostRecord. The answer is Dest.
  using TDsCloneAfterAssign = std::function<void(TDataSet *Source, TDataSet *Dest)>;
  using TDsCloneFilterRecord = std::function<void(TDataSet *Source, bool &Accept)>;
  TDataSet *DataSetClone(TDataSet *Source, TDataSet *Dest, bool AllRecords, bool PostRecord,
                         const QStringList &ExcludeFields, TDsCloneAfterAssign AfterAssign = {},
                         TDsCloneFilterRecord FilterRecord = {});
  // The records as XML (root ITEMS, one ITEM per record, one element per field) into
  // AXmlList; false, and the list untouched, for a closed or empty dataset. The dataset
  // ends on its first record.
  bool DataSetToXml(TDataSet *ADataSet, TStrings *AXmlList, DkGenel::TDatabaseType ADatabaseType);
  // Named blocks of a text field (StringGetPart, StringSetPart); BlobSetPart puts the
  // field's dataset into edit state.
  static QString BlobGetPart(TField *BlobField, const QString &BlockName);
  static void BlobSetPart(TField *BlobField, const QString &BlockName, const QString &Value);
  // Rebuilds (IndexEnabled) or disables the non-unique user indexes, on a TADConnection or
  // through a TIBSQL (committed).
  void DBIndexSetEnabled(TComponent *ConnectionOrIBSQL, bool IndexEnabled);
  // (end of the dataset helpers)

  // --- Wide-string fields for a Unicode database (DkGenelFieldUnicode.cpp).
  // Every string and memo field of the form's queries and empty memory tables becomes a
  // wide-string (wide memo) field, when DBIsUnicode or ForceChange.
  void FieldToUnicode(TComponent *Form, bool ForceChange);
  void FieldToUnicodeA(TComponent *AForm, TField *aSourceField, bool aForceChange);
  // (end of user-interface routines)

protected:
  // Touch-screen sizing of the message box shown next (WM_DOKUNMATIKDIYALOG).
  void DokunmatikDiyalog();
  void Notification(TComponent *AComponent, TOperation AOperation) override;

private:
  void InstallWaitCursor();
  bool FDBIsUnicode = false;
  std::set<TCallProcRec *> FPendingCallProcRecs;
};

// --- Rights checks (DkGenelRights.cpp).
namespace DkGenel {
// The dataset operation a rights check is asked about: insert, edit, delete.
enum TDsYetkiKontrol { dytEkle, dytDuzenle, dytSil };
} // namespace DkGenel
// (end of the rights checks' types)

class TDkZenvaraGenelCmp : public TDkGenelCmp {
public:
  explicit TDkZenvaraGenelCmp(TComponent *AOwner = nullptr);
  ~TDkZenvaraGenelCmp() override;
  QString ClassName() const override { return QStringLiteral("TDkZenvaraGenelCmp"); }

  using TDkGenelCmp::Assign;
  void Assign(TDkGenelCmp *ADkGenel) override;

  // Stores the version text and the generation; gDkMSSQLSequence is true exactly when
  // the generation is not ZenVrs7.
  void SetComponentWL(QString &ASurum, DkGenel::TZenvaraVersion aZenvaraVerison);

  // Record codes on MS SQL Server through the sequence (2012 and later, generations after
  // ZenVrs7) or SP_GEN_ID (DkGenelGenerators.cpp).
  qint64 NewKoduMSSQL(TADConnection *Connection, int Step, const QString &GenName) override;

  // The internet time as TUtils::GetInternetDate gives it, an answer accepted from
  // 1 January 2000 on; 0 when none comes.
  TDateTime GetInternetTime() const;

  // --- Stored properties.
  std::unique_ptr<TStringList> PersonelYetkiList;
  std::unique_ptr<TStringList> PersonelYetkiZ9;
  std::unique_ptr<TStringList> PersonelYetkiModulZ9;
  std::unique_ptr<TStringList> ServerSettings;
  // Forced sign-off (dklib/controls/DkGenelSignOff.cpp): true parks OnMessageHook
  // (FSavedOnMessageHook), installs a hook that takes every message and answers No to
  // every question, and closes the main form's MDI children (ChildFormClose, with the
  // events processed between rounds) until none is left; false, after a true, puts the
  // parked hook back (or none).
  bool ZorlaOturumKapat() const { return FZorlaOturumKapat; }
  void SetZorlaOturumKapat(bool AValue);

  // --- Session fields.
  // The installation's licence number (the taxpayer query's error reports carry it).
  QString DkLisansNo;
  DkGenel::TZenvaraVersion ZenvaraVersion = DkGenel::ZenVrs7;
  QString AliasSirket, AliasOM, AliasGM, AliasIM, AliasIK, AliasDosya, AliasDosya2;
  std::unique_ptr<TStringList> Server_TerminalList;
  QString Terminal_ID;
  QString Server_Error;
  QString Server_ExeVZKP;
  // Modules installed on the control-panel server (its reply, company road).
  bool Server_OMYuklu = false, Server_GMYuklu = false, Server_BeyannameYuklu = false, Server_IMYuklu = false,
       Server_DemirbasYuklu = false, Server_IKYuklu = false;
  bool Use_GOBD = false;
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

  // --- Rights checks (DkGenelRights.cpp). Right keys are compared without regard to
  // case, as are the names of the two staff lists; user names with LoginUserName exactly.
  // True for the administrator and for a user of administrator level.
  bool YetkilimiFunc() const;
  // Whether the user holds the right (the administrator too, with YetkiliyiDahilEt).
  bool YetkiKontrol(const QString &YetkiAdi, bool YetkiliyiDahilEt) const;
  // The check before a card inserts, edits or deletes a record: the administrator passes;
  // a user without YetkiName is told "Kullanıcı : <name> <surname>" and why (balloon on
  // Control); a record of another user (DBKaydeden, DBDegistiren) is refused without
  // DigerKulYet or outside Yetki_Kayd_Personeller / Yetki_Degs_Personeller. False when
  // refused (the message is shown); never raises.
  bool DataSetYetkiKontrol(DkGenel::TDsYetkiKontrol Drm, const QString &YetkiName, QWidget *Control = nullptr,
                           const QString &DigerKulYet = QString(), const QString &DBKaydeden = QString(),
                           const QString &DBDegistiren = QString());
  // Work on a record of branch VTSube while the user works in AktifSube (not empty):
  // refused with a message and the silent abort, or, with aDigerSubeDuzenle, asked
  // (default No; No aborts silently).
  void SubeKayitKontrol(const QString &VTSube, const QString &AktifSube, QWidget *Control, bool aDigerSubeDuzenle);
  // In OffLineMode: refuses (message and silent abort) any entry with InsYetkiYok, else a
  // record whose OFFLINE_DURUM is 10 (came from the central office) or 20 (sent to it).
  void OfflineDataKontrol(TDataSet *Ds, QWidget *Control, bool InsYetkiYok);
  // Whether a TCP server can listen on the port (APort as text) on every IPv4 interface.
  static bool Portkontrol(const QString &APort);
  // (end of the rights checks)

  // --- Outside communication of the product line (DkGenelMailSMS.cpp,
  // DkGenelAppControl.cpp).
  // Queues one mail or SMS in MAILSMS_KUYRUK of the company-register database (committed
  // through TrsCommitB); the new BLKODU. Errors raise.
  qint64 SendMailSMS(TDkAdConnection *ASirketConnection, const QString &ASirketKodu, std::int32_t ACalismaYili,
                     const QString &AModul, std::int32_t AGonderimTipi, const QString &AliciAdres,
                     const QString &AKonu, const QString &aSablon);
  // The accounting-integration library of the generation ("zenvara7ent.so" ...) from the
  // program folder with its entry points (ZEnt); a library that does not load is fatal.
  void ZEntDllInit();
  // Uninstall, unload, clear; nothing when not loaded (may run twice).
  void ZEntDllFree();
  void ekassaDllFree();
  void ekassaomniDllFree();
  // The integration library's entry points and the two cash-register libraries.
  TDkZEntDll ZEnt;
  TDkCashRegisterDll ekassa;
  TDkCashRegisterDll ekassaomni;
  // Runs the stored procedure DEPO_ENVANTERI on the query; errors raise.
  void ExecOMDepoEnvanteri(TDkAdQuery *Query, qint64 UserId, std::int16_t MaliyetTipi, std::int16_t KPBDVZAyir,
                           std::int16_t SadeceMikEnv, std::int16_t AnaStokEnv, std::int16_t DonemselIst,
                           std::int16_t DevirleriEkle, const QString &Sart, Extended KalanMiktar,
                           const QString &Hesap, const QString &IlkTarih, const QString &SonTarih,
                           const QString &SubeKoduSart);
  // "100 01001": the main account, one blank, the rest; blanks runs reduced to one.
  static QString GMHesapKoduAyikla(const QString &HesapKodu);
  // Key filter of account-code edits: 0-9, A-Z (after CharFUpEng) and single blanks.
  void GMHesapKoduKeyPress(QWidget *Control, QChar &Key);
  // (end of outside communication)

private:
  bool FZorlaOturumKapat = false;
};

// A record navigator whose button hints KisayolAktarNavigator completes with the shortcuts
// (buttons by position: 1 prior, 2 next, 4 insert, 5 delete, 7 post, 8 cancel, 9 refresh).
// The shortcut service that holds the shortcut-bar forms (closed when the menu type changes).
class IDkKisayolCubuklari {
public:
  virtual ~IDkKisayolCubuklari() = default;
  virtual void KisayolCubuklariniKapat() = 0;
};

// A tab bar of open forms (TabMenu): FormGoster hands it every form it shows so that the
// bar makes and keeps the form's tab (the chrome-style and smart tab bars add the form, the
// tab menu builds its menu entry).
class IDkFormTabBar {
public:
  virtual ~IDkFormTabBar() = default;
  virtual void AddFormTab(TForm *AForm) = 0;
};

using IDkNavigatorHints = INavigatorHints;

// The first general component created in the process.
extern TDkGenelCmp *gDkGenelCmp;
// The program-wide instance (made by the main form) and its copy for background work.
extern TDkZenvaraGenelCmp *gDkZenvaraGenel;
extern TDkZenvaraGenelCmp *gDkZenvaraGenel2;
