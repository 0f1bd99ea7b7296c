#include "platform/db/drivers/FbCommon.h"

#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbClientGecikmeli.h"
#include "platform/db/drivers/FbEngineMutexes.h"
#include "platform/rtl/SysErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Firebird;

namespace DbDriver {

namespace {

// The installed client's root folder (plugins, intl, firebird.msg), first beside the client
// library itself (its own function's address: the program's fb_get_master_interface is only
// the call of it). Raises EGecikmeliKutuphane when the client cannot be loaded.
QString SystemFirebirdRoot() {
  QStringList Candidates;
  Dl_info Info{};
  if (dladdr(FbClientKitapligi().Fonksiyon("fb_get_master_interface"), &Info) && Info.dli_fname)
    Candidates << QFileInfo(QString::fromLocal8Bit(Info.dli_fname)).absolutePath() +
                      QStringLiteral("/firebird/3.0");
  Candidates << QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0")
             << QStringLiteral("/usr/lib/firebird/3.0") << QStringLiteral("/opt/firebird");
  for (const QString &C : Candidates)
    if (QFileInfo::exists(C + QStringLiteral("/plugins")))
      return C;
  return QString();
}

// The embedded engine runs in SuperClassic mode, so that both programs (and any
// other process that opens the files the same way) can share a database file: the
// default Super mode locks the file for one process. ServerMode is read only from
// firebird.conf, so the client is given a root folder of its own: a firebird.conf
// that says SuperClassic, and links to the installed plugins and messages. A
// FIREBIRD variable that names another folder is left alone; one that names this very
// folder (as the README's recipe for isql-fb exports it, also before the folder exists)
// gets the folder made and kept up as when it is not set. Where the folder cannot be
// made, the installed configuration (Super mode) stays in force.
void UseSharedEmbeddedRoot(const QString &ACache) {
  if (ACache.isEmpty())
    return;
  const QString Root = ACache + QStringLiteral("/misafira/firebird-3.0");
  if (qEnvironmentVariableIsSet("FIREBIRD") &&
      QDir::cleanPath(QDir(qEnvironmentVariable("FIREBIRD")).absolutePath()) != QDir::cleanPath(Root))
    return;
  const QString System = SystemFirebirdRoot();
  if (System.isEmpty())
    return;
  if (!QDir().mkpath(Root))
    return;
  QFile::setPermissions(Root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray Conf = "# Written by the program: the embedded engine shares database files.\n"
                          "ServerMode = SuperClassic\n"
                          "UdfAccess = None\n";
  QFile F(Root + QStringLiteral("/firebird.conf"));
  if (!F.open(QIODevice::ReadOnly) || F.readAll() != Conf) {
    F.close();
    QFile W(Root + QStringLiteral("/firebird.conf"));
    if (!W.open(QIODevice::WriteOnly | QIODevice::Truncate) || W.write(Conf) != Conf.size())
      return;
  }
  // The character set module is loaded only from a real file in the root's intl
  // folder (a link to it is refused): it is copied, and kept equal to the installed one.
  const QString Intl = Root + QStringLiteral("/intl");
  if (QFileInfo(Intl).isSymLink())
    QFile::remove(Intl);
  if (!QDir().mkpath(Intl))
    return;
  for (const char *Name : {"libfbintl.so", "fbintl.conf"}) {
    const QString Source = System + QStringLiteral("/intl/") + QLatin1String(Name);
    const QString Copy = Intl + QLatin1Char('/') + QLatin1String(Name);
    QFile A(Source), B(Copy);
    if (!A.open(QIODevice::ReadOnly))
      return;
    const QByteArray Want = A.readAll();
    if (B.open(QIODevice::ReadOnly) && B.readAll() == Want)
      continue;
    B.close();
    QFile W(Copy + QStringLiteral(".new"));
    if (!W.open(QIODevice::WriteOnly | QIODevice::Truncate) || W.write(Want) != Want.size())
      return;
    W.close();
    QFile::remove(Copy);
    if (!QFile::rename(Copy + QStringLiteral(".new"), Copy))
      return;
  }
  for (const char *Name : {"firebird.msg", "plugins", "UDF", "lib", "plugins.conf"}) {
    const QString Link = Root + QLatin1Char('/') + QLatin1String(Name);
    const QString Target = System + QLatin1Char('/') + QLatin1String(Name);
    if (QFileInfo(Link).symLinkTarget() == QFileInfo(Target).absoluteFilePath())
      continue;
    QFile::remove(Link);
    if (QFileInfo::exists(Target) && !QFile::link(Target, Link))
      return;
  }
  qputenv("FIREBIRD", QFile::encodeName(Root));
}

// Name of our own lock file in the engine's lock folder.
constexpr const char *EngineUseLockName = "misafira.lock";

// Removes the engine's files from the lock folder AFolder (all but our lock file),
// unless one of them is still in use: the engine holds a lock on each file it has
// mapped, so a process that does not take our lock (isql-fb started with the same
// values, for one) keeps the folder as it is. False when the folder was kept so.
bool ClearStaleEngineFiles(const QString &AFolder) {
  const QStringList Names = QDir(AFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  std::vector<int> Held;
  QStringList Paths;
  bool InUse = false;
  for (const QString &N : Names) {
    if (N == QLatin1String(EngineUseLockName))
      continue;
    const QString Path = AFolder + QLatin1Char('/') + N;
    const int Fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (Fd < 0)
      continue;
    Held.push_back(Fd);
    if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
      InUse = true;
      break;
    }
    Paths << Path;
  }
  if (!InUse)
    for (const QString &P : Paths)
      ::unlink(QFile::encodeName(P).constData());
  for (int Fd : Held)
    ::close(Fd);
  return !InUse;
}

// A folder of this user's own that only this user may enter (mode 0700), or that can be
// made so: a directory itself, not a link.
bool OwnPrivateFolder(const QByteArray &APath) {
  struct stat St {};
  if (::lstat(APath.constData(), &St) != 0 || !S_ISDIR(St.st_mode) || St.st_uid != ::getuid())
    return false;
  return (St.st_mode & 07777) == 0700 || ::chmod(APath.constData(), 0700) == 0;
}

// The user's runtime folder when it is usable: $XDG_RUNTIME_DIR, an absolute path of a
// folder of the user's own that nobody else may enter and this user may write (a memory
// file system the session's login made); empty else.
QString UsableRuntimeFolder() {
  const QByteArray R = qgetenv("XDG_RUNTIME_DIR");
  if (!R.startsWith('/'))
    return QString();
  struct stat St {};
  if (::stat(R.constData(), &St) != 0 || !S_ISDIR(St.st_mode) || St.st_uid != ::getuid() || (St.st_mode & 077) != 0 ||
      ::access(R.constData(), W_OK | X_OK) != 0)
    return QString();
  return QFile::decodeName(R);
}

// Makes ALink a symbolic link to ATarget in one step (a link made beside it, renamed
// over it). False when the system refuses it (a full disk, for one).
bool PointLinkAt(const QByteArray &ALink, const QByteArray &ATarget) {
  const QByteArray New = ALink + ".yeni-" + QByteArray::number(::getpid());
  ::unlink(New.constData());
  if (::symlink(ATarget.constData(), New.constData()) != 0)
    return false;
  if (::rename(New.constData(), ALink.constData()) != 0) {
    ::unlink(New.constData());
    return false;
  }
  return true;
}

// The engine keeps its lock tables, the init mutex and the monitoring and trace files in
// a lock folder, as files it maps into memory; the installed default is one folder for
// the whole machine, which an ordinary user may not write and where the leftovers of a
// killed process meet every other user's programs. Our processes use a folder of this
// user's own (mode 0700), the same for both programs so that they still share database
// files.
//
// The folder is in the user's runtime folder ($XDG_RUNTIME_DIR/misafira/firebird-lock)
// when that is usable, not on the disk of the data: a mapped page that the engine touches
// for the first time on a full disk ends the process (SIGBUS) in the middle of a
// statement, where the engine's own writes would have ended in its error. The name the
// programs and the README give is <cache>/misafira/firebird-lock, a link to that folder,
// so that every process of the user meets in one folder, one started without a runtime
// folder too (engines with different lock folders do not see each other's locks on a
// shared database file). Only without a usable runtime folder is that name a folder
// itself, on the cache's disk; a link left from a runtime folder that is gone (a new
// boot) gives way to it. A folder of that name that a running process of ours uses stays
// in use as it is.
//
// Every process holds our lock file in the folder shared for as long as it runs; a start
// that gets it exclusively knows that no process of ours uses the folder, and clears what
// a killed process may have left there first. A FIREBIRD_LOCK that names another folder
// is left alone.
void UsePrivateLockFolder(const QString &ACache) {
  const QString Runtime = UsableRuntimeFolder();
  const QString Link = ACache.isEmpty() ? QString() : ACache + QStringLiteral("/misafira/firebird-lock");
  const QString InRuntime = Runtime.isEmpty() ? QString() : Runtime + QStringLiteral("/misafira/firebird-lock");
  if (qEnvironmentVariableIsSet("FIREBIRD_LOCK")) {
    const QString Named = QDir::cleanPath(QDir(qEnvironmentVariable("FIREBIRD_LOCK")).absolutePath());
    if (Named != Link && Named != InRuntime)
      return;
  }
  QByteArray Folder; // the name the engine is given
  if (!InRuntime.isEmpty() && QDir().mkpath(InRuntime) && OwnPrivateFolder(QFile::encodeName(InRuntime))) {
    Folder = QFile::encodeName(InRuntime);
    if (!Link.isEmpty() && QDir().mkpath(QFileInfo(Link).absolutePath())) {
      const QByteArray L = QFile::encodeName(Link);
      struct stat St {};
      const bool Exists = ::lstat(L.constData(), &St) == 0;
      if (Exists && S_ISLNK(St.st_mode)) {
        if (QFileInfo(Link).canonicalFilePath() == QFileInfo(InRuntime).canonicalFilePath() ||
            PointLinkAt(L, Folder))
          Folder = L;
      } else if (Exists && S_ISDIR(St.st_mode) && St.st_uid == ::getuid()) {
        // A folder of that name: an earlier start's without the runtime folder. Held while
        // it is looked at, so that no process of ours starts to use it meanwhile.
        const int Fd = ::open((L + '/' + EngineUseLockName).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        const bool Unused = Fd < 0 || ::flock(Fd, LOCK_EX | LOCK_NB) == 0;
        if (Unused && ClearStaleEngineFiles(Link) &&
            (::unlink((L + '/' + EngineUseLockName).constData()) == 0 || errno == ENOENT) &&
            ::rmdir(L.constData()) == 0) {
          // Nobody used it: what the engine left there went, and the name becomes the link.
          if (PointLinkAt(L, Folder))
            Folder = L;
        } else {
          Folder = L; // a process works in it: so does this one
        }
        if (Fd >= 0)
          ::close(Fd);
      } else if (!Exists && PointLinkAt(L, Folder)) {
        Folder = L;
      }
    }
  } else if (!Link.isEmpty()) {
    const QByteArray L = QFile::encodeName(Link);
    struct stat St {};
    // A link to a runtime folder that is gone, or one that is not ours, gives way.
    if (::lstat(L.constData(), &St) == 0 && S_ISLNK(St.st_mode) &&
        !OwnPrivateFolder(QFile::encodeName(QFileInfo(Link).canonicalFilePath())))
      ::unlink(L.constData());
    if (!QDir().mkpath(Link))
      return;
    Folder = L;
  } else {
    return;
  }
  // The folder the name leads to is the user's own, and only the user's.
  const QByteArray Real = QFile::encodeName(QFileInfo(QFile::decodeName(Folder)).canonicalFilePath());
  if (Real.isEmpty() || !OwnPrivateFolder(Real))
    return;
  const int Fd = ::open((Folder + '/' + EngineUseLockName).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (Fd < 0)
    return;
  if (::flock(Fd, LOCK_EX | LOCK_NB) == 0)
    ClearStaleEngineFiles(QFile::decodeName(Folder));
  // Kept for the life of the process (the kernel lets it go however the process ends).
  while (::flock(Fd, LOCK_SH) != 0 && errno == EINTR) {
  }
  qputenv("FIREBIRD_LOCK", Folder);
}

// The engine turns file names from UTF-8 into the character set of the process locale
// (read once, when it starts): under a locale without UTF-8 (LC_ALL=C) a name with
// Turkish letters cannot be turned. Names are UTF-8 whatever the locale, so the
// character type is made UTF-8 before the engine starts.
void UseUtf8CharacterType() {
  if (QByteArray(::nl_langinfo(CODESET)) == "UTF-8")
    return;
  if (!::setlocale(LC_CTYPE, "C.UTF-8"))
    ::setlocale(LC_CTYPE, "C.utf8");
}
// Set once the master interface was taken: only then is there a client to shut down.
std::atomic<bool> ClientInUse{false};

} // namespace

IMaster *Master() {
  static IMaster *const M = [] {
    UseUtf8CharacterType();
    const QString Cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    UseSharedEmbeddedRoot(Cache);
    UsePrivateLockFolder(Cache);
    // A program linked without the engine's robust mutexes says so (a kill of one of its
    // processes could then leave the engine's tables locked for the others).
    if (!EngineMutexesRobust())
      std::fprintf(stderr, "Firebird: the engine's shared mutexes are not robust in this program\n");
    // A client that cannot be loaded raises EGecikmeliKutuphane here (and again at the next
    // call); there is then no client to shut down at the end.
    IMaster *const R = fb_get_master_interface();
    ClientInUse = true;
    return R;
  }();
  return M;
}

void ShutdownClient() {
  if (!ClientInUse.exchange(false))
    return;
  // The dispatcher ends the attachments still open (their work is rolled back) and
  // the providers, the embedded engine among them, with their threads. A shutdown
  // that does not end in time says so; the program ends anyway.
  constexpr unsigned TimeoutMs = 30000;
  FbQuietStatus St;
  IProvider *Dispatcher = Master()->getDispatcher();
  Dispatcher->shutdown(St.W(), TimeoutMs, fb_shutrsn_app_stopped);
  Dispatcher->release();
  if (St.Failed())
    std::fprintf(stderr, "Firebird client shutdown: %s\n", FbStatusText(St.W()).toLocal8Bit().constData());
}

void FbPutConnectDpb(ThrowStatusWrapper *ASt, IXpbBuilder *ADpb, const QString &AServer,
                     const QString &AUser, const QString &APassword, const QString &ARole,
                     const QString &ACharset, QStringList AConfig) {
  // Embedded: the engine in this process (see UseSharedEmbeddedRoot for the shared mode).
  if (AServer.isEmpty() &&
      !std::any_of(AConfig.begin(), AConfig.end(), [](const QString &L) {
        return L.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("Providers"),
                                                                   Qt::CaseInsensitive) == 0;
      }))
    AConfig.prepend(QStringLiteral("Providers=Engine12"));
  if (!AUser.isEmpty())
    ADpb->insertString(ASt, isc_dpb_user_name, AUser.toUtf8().constData());
  if (!APassword.isEmpty())
    ADpb->insertString(ASt, isc_dpb_password, APassword.toUtf8().constData());
  if (!ARole.isEmpty())
    ADpb->insertString(ASt, isc_dpb_sql_role_name, ARole.toUtf8().constData());
  ADpb->insertString(ASt, isc_dpb_lc_ctype, ACharset.toLatin1().constData());
  ADpb->insertTag(ASt, isc_dpb_utf8_filename);
  if (!AConfig.isEmpty())
    ADpb->insertString(ASt, isc_dpb_config, AConfig.join(QLatin1Char('\n')).toUtf8().constData());
}

namespace {

// The client puts handlers of its own for SIGINT and SIGTERM in place on its first
// attachment; they shut every connection down under the program, which then fails on
// "connection shutdown" instead of ending as it chose to. The program's handlers (or
// the default ones) are put back once the attachment is made.
class TEndSignalsKept {
public:
  TEndSignalsKept() {
    sigaction(SIGINT, nullptr, &FInt);
    sigaction(SIGTERM, nullptr, &FTerm);
  }
  ~TEndSignalsKept() {
    sigaction(SIGINT, &FInt, nullptr);
    sigaction(SIGTERM, &FTerm, nullptr);
  }
  TEndSignalsKept(const TEndSignalsKept &) = delete;
  TEndSignalsKept &operator=(const TEndSignalsKept &) = delete;

private:
  struct sigaction FInt {};
  struct sigaction FTerm {};
};

} // namespace

IAttachment *FbAttach(ThrowStatusWrapper *ASt, const QString &APath, bool ACreate,
                      const std::function<void(IXpbBuilder *)> &AFillDpb) {
  const TEndSignalsKept Signals;
  IXpbBuilder *Dpb = Master()->getUtilInterface()->getXpbBuilder(ASt, IXpbBuilder::DPB, nullptr, 0);
  IProvider *Provider = nullptr;
  try {
    AFillDpb(Dpb);
    Provider = Master()->getDispatcher();
    const QByteArray Path = APath.toUtf8();
    IAttachment *A =
        ACreate ? Provider->createDatabase(ASt, Path.constData(), Dpb->getBufferLength(ASt),
                                           Dpb->getBuffer(ASt))
                : Provider->attachDatabase(ASt, Path.constData(), Dpb->getBufferLength(ASt),
                                           Dpb->getBuffer(ASt));
    Provider->release();
    Dpb->dispose();
    return A;
  } catch (...) {
    if (Provider)
      Provider->release();
    Dpb->dispose();
    throw;
  }
}

void FbEndAttachment(ThrowStatusWrapper *ASt, IAttachment *AAttachment, bool ADrop) {
  try {
    if (ADrop)
      AAttachment->dropDatabase(ASt);
    else
      AAttachment->detach(ASt);
  } catch (...) {
    AAttachment->release();
    throw;
  }
}

QString FbStatusText(const IStatus *AStatus) {
  char Buffer[4096] = {};
  Master()->getUtilInterface()->formatStatus(Buffer, sizeof Buffer - 1,
                                             const_cast<IStatus *>(AStatus));
  return QString::fromUtf8(Buffer, static_cast<qsizetype>(strnlen(Buffer, sizeof Buffer)))
      .trimmed();
}

bool FbStatusSaysConnectionLost(const IStatus *AStatus) {
  const intptr_t *V = const_cast<IStatus *>(AStatus)->getErrors();
  while (V && V[0] != isc_arg_end) {
    if (V[0] == isc_arg_gds) {
      switch (V[1]) {
      case isc_network_error:
      case isc_net_read_err:
      case isc_net_write_err:
      case isc_lost_db_connection:
      case isc_conn_lost:
      case isc_shutdown:
      case isc_att_shutdown:
        return true;
      default:
        break;
      }
    }
    V += V[0] == isc_arg_cstring ? 3 : 2;
  }
  return false;
}

namespace {

// The validation's summary of the errors it found (gfix, "Summary of validation errors").
constexpr intptr_t CGfixValidationErrors = 335740952;
// The backup and restore tool's last word when it stopped on an error ("Exiting before
// completion due to errors"), which every failed backup or restore of the services ends in.
constexpr intptr_t CGbakExitOnErrors = 336330835;
// The engine's words for a database file shorter than its own header says.
const char *const CShortFile = "File size is less than expected";

struct TFbCause {
  QString Text;
  bool NoDatabase = false; // the file is none, or one the engine cannot open as one
};

TFbCause FbCause(const IStatus *AStatus) {
  const intptr_t *V = const_cast<IStatus *>(AStatus)->getErrors();
  TFbCause R;
  auto Set = [&R](const QString &AText, bool ANoDatabase) {
    if (R.Text.isEmpty()) {
      R.Text = AText;
      R.NoDatabase = ANoDatabase;
    }
  };
  const QString Damaged = QStringLiteral("Veritabanı dosyası bozuk.");
  bool Gbak = false;
  for (; V && V[0] != isc_arg_end; V += V[0] == isc_arg_cstring ? 3 : 2) {
    // The system's error beneath an input/output error (a full disk) says the most.
    if (V[0] == isc_arg_unix) {
      if (const QString C = SysErrorCause(static_cast<int>(V[1])); !C.isEmpty())
        return {C, false};
      continue;
    }
    if (V[0] == isc_arg_string && std::strcmp(reinterpret_cast<const char *>(V[1]), CShortFile) == 0) {
      Set(QStringLiteral("Veritabanı dosyası eksik ya da bozuk: dosya, olması gerekenden kısa."), true);
      continue;
    }
    if (V[0] != isc_arg_gds)
      continue;
    switch (V[1]) {
    case isc_gbak_disk_space_ex:
      return {SysErrorCause(ENOSPC), false};
    case isc_bad_db_format:
      Set(QStringLiteral("Dosya geçerli bir veritabanı değil."), true);
      break;
    case isc_wrong_ods:
      Set(QStringLiteral("Veritabanı dosyası, bu programın veritabanı sunucusunun okuyamadığı bir yapıda."), true);
      break;
    case isc_db_corrupt:
    case isc_bad_checksum:
    case isc_page_type_err:
    case isc_badpage:
    case isc_bug_check:
      Set(Damaged, true);
      break;
    case CGfixValidationErrors:
      Set(Damaged, false);
      break;
    case isc_gbak_read_error:
    case isc_gbak_unexp_eof:
    case isc_gbak_bkup_corrupt:
      Set(QStringLiteral("Yedek dosyası eksik ya da bozuk: sonuna kadar okunamadı."), false);
      break;
    case isc_gbak_missing_bkup_desc:
    case isc_gbak_inv_bkup_ver:
      Set(QStringLiteral("Dosya bir veritabanı yedeği değil."), false);
      break;
    case isc_gbak_inv_bkup_ver2:
    case isc_gbak_db_format_too_old:
    case isc_gbak_db_format_too_old2:
      Set(QStringLiteral("Yedek dosyası, bu programın veritabanı sunucusunun okuyamadığı bir sürümde."), false);
      break;
    // What a restore meets in a backup whose content is damaged (random bytes, a block
    // overwritten): records of no known kind or length, texts longer than their fields,
    // missing descriptions, records the database refuses.
    case isc_gbak_no_db_desc:
    case isc_gbak_decomp_len_error:
    case isc_gbak_tbl_missing:
    case isc_gbak_blob_col_missing:
    case isc_gbak_rec_len_exp:
    case isc_gbak_inv_rec_len:
    case isc_gbak_exp_data_type:
    case isc_gbak_unk_rec_type:
    case isc_gbak_string_trunc:
    case isc_gbak_cant_rest_record:
    case isc_gbak_send_failed:
    case isc_gbak_no_tbl_name:
    case isc_gbak_inv_array_dim:
    case isc_gbak_xdr_len_expected:
    case isc_gbak_unk_type:
    case isc_gbak_unk_blob_item:
    case isc_gbak_file_outof_sequence:
    case isc_gbak_max_dbkey_recursion:
    case isc_gbak_max_dbkey_length:
    case isc_gbak_invalid_metadata:
    case isc_gbak_invalid_data:
      Set(QStringLiteral("Yedek dosyası bozuk: içindeki kayıtlar okunamadı."), false);
      break;
    case isc_gbak_open_bkup_error:
    case isc_gbak_open_error:
      Set(QStringLiteral("Yedek dosyası açılamadı."), false);
      break;
    case isc_gbak_write_error:
      Set(QStringLiteral("Yedek dosyası yazılamadı."), false);
      break;
    case isc_gbak_db_in_use:
      Set(QStringLiteral("Veritabanı kullanımda; yerine geri yükleme yapılamadı."), false);
      break;
    case CGbakExitOnErrors:
      Gbak = true;
      break;
    default:
      break;
    }
  }
  // Any other error that stopped a backup or a restore (a constraint the restored data
  // broke, a page of a size no database has): the one or the other file is not whole.
  if (Gbak)
    Set(QStringLiteral("Yedekleme ya da geri yükleme tamamlanamadı: yedek dosyası ya da veritabanı bozuk."), false);
  return R;
}

} // namespace

QString FbKnownCause(const IStatus *AStatus) { return FbCause(AStatus).Text; }

bool FbStatusSaysNoDatabase(const IStatus *AStatus) { return FbCause(AStatus).NoDatabase; }

void FbRaise(const IStatus *AStatus) {
  const intptr_t *V = const_cast<IStatus *>(AStatus)->getErrors();
  const int Code = (V[0] == isc_arg_gds) ? static_cast<int>(V[1]) : 0;
  const QString Cause = FbKnownCause(AStatus);
  throw EDbEngineError(WithCause(Cause, FbStatusText(AStatus)), Code, static_cast<int>(isc_sqlcode(V)),
                       FbStatusSaysConnectionLost(AStatus), Cause);
}

} // namespace DbDriver
