/*
 * Runs Firebird service actions: SetActive attaches, a subclass's ServiceStart packs its settings
 * into a request buffer for StartAction, and GetNextLine polls for output until FEof. The calls
 * must come in that order, since StartAction raises without an attachment. Input and output share
 * one loop: an answer says how many bytes the service wants, and the next query carries them.
 */
#include "platform/db/IBServices.h"

#include "platform/db/drivers/DbDriver.h"
#include "platform/db/drivers/FbCommon.h"

#include <QIODevice>

#include <ibase.h>

using namespace Firebird;

// The attached service manager.
class TIBServiceHandle {
public:
  // Stays null when attaching fails, and the destructor then has nothing to do.
  IService *Service = nullptr;
  ~TIBServiceHandle() {
    // A successful detach also gives up the interface, so release is due only after a failed one.
    if (Service) {
      DbDriver::FbQuietStatus S;
      Service->detach(S.W());
      if (S.Failed())
        Service->release();
    }
  }
};

namespace {

// An SPB/XPB buffer built with the client's builder; raises on failure.
class TXpb {
public:
  explicit TXpb(unsigned AKind) {
    DbDriver::FbStatus S;
    FBuilder = DbDriver::Master()->getUtilInterface()->getXpbBuilder(S.W(), AKind, nullptr, 0);
  }
  ~TXpb() { FBuilder->dispose(); }
  void Tag(unsigned char ATag) {
    DbDriver::FbStatus S;
    FBuilder->insertTag(S.W(), ATag);
  }
  void Str(unsigned char ATag, const QString &AValue) {
    DbDriver::FbStatus S;
    const QByteArray B = AValue.toUtf8();
    FBuilder->insertString(S.W(), ATag, B.constData());
  }
  void Int(unsigned char ATag, int AValue) {
    DbDriver::FbStatus S;
    FBuilder->insertInt(S.W(), ATag, AValue);
  }
  // Copies the bytes out, because the buffer belongs to the builder and goes with it.
  std::vector<unsigned char> Bytes() {
    DbDriver::FbStatus S;
    const unsigned char *P = FBuilder->getBuffer(S.W());
    const unsigned N = FBuilder->getBufferLength(S.W());
    return std::vector<unsigned char>(P, P + N);
  }

private:
  IXpbBuilder *FBuilder = nullptr;
};

// Returns what AFunc returns. An FbException is handed to FbRaise with its status; other
// exceptions pass through.
template <class F> auto Guarded(F AFunc) {
  try {
    return AFunc();
  } catch (const FbException &E) {
    DbDriver::FbRaise(E.getStatus());
  }
}

} // namespace

TIBCustomService::TIBCustomService(TComponent *AOwner) : TComponent(AOwner) {}

TIBCustomService::~TIBCustomService() = default;

bool TIBCustomService::Active() const { return FHandle != nullptr; }

QString TIBCustomService::ServiceAddress() const {
  // "srv/3051" gives "srv/3051:service_mgr" under TCP. Under Local, the default, ServerName is
  // ignored.
  if (Protocol == Local || ServerName.trimmed().isEmpty())
    return QStringLiteral("service_mgr");
  return ServerName.trimmed() + QStringLiteral(":service_mgr");
}

void TIBCustomService::SetActive(bool AValue) {
  if (AValue == Active())
    return;
  if (!AValue) {
    // Destroying the handle detaches from the service, and FEof ends a loop that is still reading
    // lines.
    FHandle.reset();
    FEof = true;
    return;
  }
  TXpb Spb(IXpbBuilder::SPB_ATTACH);
  // File names of the actions travel as UTF-8.
  Spb.Tag(isc_spb_utf8_filename);
  const QString User = FParams.Values(QStringLiteral("user_name"));
  const QString Password = FParams.Values(QStringLiteral("password"));
  if (!User.isEmpty())
    Spb.Str(isc_spb_user_name, User);
  if (!Password.isEmpty())
    Spb.Str(isc_spb_password, Password);
  const std::vector<unsigned char> Buf = Spb.Bytes();
  const QByteArray Address = ServiceAddress().toUtf8();
  auto Handle = std::make_unique<TIBServiceHandle>();
  Guarded([&] {
    DbDriver::FbStatus S;
    IProvider *Provider = DbDriver::Master()->getDispatcher();
    // Gives the provider back even when attaching throws.
    struct TRelease {
      IProvider *P;
      ~TRelease() { P->release(); }
    } R{Provider};
    Handle->Service = Provider->attachServiceManager(S.W(), Address.constData(),
                                                     static_cast<unsigned>(Buf.size()), Buf.data());
    return 0;
  });
  // Set only after a successful attach, so Active stays false when it raised.
  FHandle = std::move(Handle);
}

void TIBCustomService::StartAction(const std::vector<unsigned char> &ARequest, QIODevice *AInput) {
  if (!FHandle)
    throw EDatabaseError(QStringLiteral("Servis bağlı değil."));
  Guarded([&] {
    DbDriver::FbStatus S;
    FHandle->Service->start(S.W(), static_cast<unsigned>(ARequest.size()), ARequest.data());
    return 0;
  });
  // The reading state is reset once the start has succeeded. AInput is borrowed and must stay
  // usable until the output has been read.
  FEof = false;
  FInput = AInput;
  FStdinWanted = 0;
}

namespace {

// The most input handed over in one query (an item's length is 16 bits).
constexpr qint64 CStdinChunk = 32768;

} // namespace

QString TIBCustomService::GetNextLine() {
  if (!FHandle || FEof)
    return QString();
  const unsigned char Items[] = {isc_info_svc_line, isc_info_svc_stdin};
  std::vector<unsigned char> Buf(16384);
  std::vector<unsigned char> Send;
  // Counted per call, so a returned line starts the count anew.
  int EmptyPieces = 0;
  // Each turn sends the input that is due, asks for a line and the next input request, and parses
  // the answer. A request that arrives together with a line stays in FStdinWanted for the next
  // call.
  for (;;) {
    // What the service asked for in its last answer: the next piece of the input, or
    // an empty piece once it has all (the end of its input).
    Send.clear();
    if (FStdinWanted > 0) {
      // At most one chunk goes out per query: a request for 100000 bytes gets up to 32768, and the
      // service asks again for more.
      QByteArray Piece;
      if (FInput)
        Piece = FInput->read(qMin(FStdinWanted, CStdinChunk));
      // The end of the input ends a service that reads it; one that keeps asking
      // without a word would hold the caller for ever.
      if (Piece.isEmpty() && ++EmptyPieces > 1000)
        throw EDatabaseError(QStringLiteral("Servis, girişinin sonundan sonra da giriş bekliyor."));
      // The piece travels as a tag, a 16-bit length with the low byte first, and the data. A full
      // chunk of 32768 has the length bytes 0x00 0x80.
      Send.push_back(isc_info_svc_line);
      Send.push_back(static_cast<unsigned char>(Piece.size() & 0xFF));
      Send.push_back(static_cast<unsigned char>((Piece.size() >> 8) & 0xFF));
      Send.insert(Send.end(), Piece.begin(), Piece.end());
    }
    Guarded([&] {
      DbDriver::FbStatus S;
      FHandle->Service->query(S.W(), static_cast<unsigned>(Send.size()), Send.empty() ? nullptr : Send.data(),
                              sizeof(Items), Items, static_cast<unsigned>(Buf.size()), Buf.data());
      return 0;
    });
    QString Line;
    bool Got = false;
    // The old request has been answered; only a new one in this answer sets it again.
    FStdinWanted = 0;
    const unsigned char *P = Buf.data();
    const unsigned char *End = Buf.data() + Buf.size();
    while (P < End && *P != isc_info_end) {
      const unsigned char Item = *P++;
      // These two are bare tags without a length, so just the tag is skipped.
      if (Item == isc_info_truncated || Item == isc_info_data_not_ready)
        continue;
      if (Item == isc_info_svc_stdin) { // a 4-byte count without a length
        if (P + 4 > End)
          break;
        // Low byte first: 00 80 00 00 means 32768. The casts to quint32 keep the shift of the top
        // byte out of signed arithmetic.
        FStdinWanted = static_cast<qint64>(static_cast<quint32>(P[0]) | (static_cast<quint32>(P[1]) << 8) |
                                           (static_cast<quint32>(P[2]) << 16) | (static_cast<quint32>(P[3]) << 24));
        P += 4;
        continue;
      }
      // An item cut short at the end of the buffer stops the parsing here and below, instead of
      // being read past the end.
      if (P + 2 > End)
        break;
      const unsigned Len = static_cast<unsigned>(P[0]) | (static_cast<unsigned>(P[1]) << 8);
      P += 2;
      if (Item == isc_info_svc_line) {
        if (P + Len > End)
          break;
        Line = QString::fromUtf8(reinterpret_cast<const char *>(P), static_cast<int>(Len));
        Got = Len > 0;
      }
      // Also steps over items of other kinds by their length.
      P += Len;
    }
    if (Got)
      return Line;
    if (FStdinWanted > 0)
      continue; // no output yet: the service waits for its input
    // Neither text nor a request for input came back, which marks the end of the action.
    FEof = true;
    return Line;
  }
}

void TIBCustomService::RunToEnd(const std::function<void(const QString &ALine)> &AOnLine) {
  while (!Eof()) {
    // The call that finds the end returns an empty string, which is not passed on. Without AOnLine
    // the output is still read to its end.
    const QString Line = GetNextLine();
    if (!Line.isEmpty() && AOnLine)
      AOnLine(Line);
  }
}

void TIBBackupService::ServiceStart() {
  TXpb Spb(IXpbBuilder::SPB_START);
  Spb.Tag(isc_action_svc_backup);
  Spb.Str(isc_spb_dbname, DatabaseName);
  for (int I = 0; I < FBackupFile.Count(); ++I)
    Spb.Str(isc_spb_bkp_file, FBackupFile[I]);
  // Without verbose output the engine still reports its end through the line query.
  if (Verbose)
    Spb.Tag(isc_spb_verbose);
  // The options are bits of one number: IgnoreLimbo with MetadataOnly sends a single item with
  // both bits set. With no option the item is left out.
  int Opt = 0;
  if (Options.count(IgnoreChecksums))
    Opt |= isc_spb_bkp_ignore_checksums;
  if (Options.count(IgnoreLimbo))
    Opt |= isc_spb_bkp_ignore_limbo;
  if (Options.count(MetadataOnly))
    Opt |= isc_spb_bkp_metadata_only;
  if (Options.count(NoGarbageCollection))
    Opt |= isc_spb_bkp_no_garbage_collect;
  if (Opt)
    Spb.Int(isc_spb_options, Opt);
  StartAction(Spb.Bytes());
}

void TIBRestoreService::ServiceStart() {
  TXpb Spb(IXpbBuilder::SPB_START);
  Spb.Tag(isc_action_svc_restore);
  // The name "stdin" makes the service request the backup through its queries. GetNextLine
  // supplies it from BackupStream, so the restore advances only while the caller keeps reading
  // lines.
  if (BackupStream)
    Spb.Str(isc_spb_bkp_file, QStringLiteral("stdin"));
  else
    for (int I = 0; I < FBackupFile.Count(); ++I)
      Spb.Str(isc_spb_bkp_file, FBackupFile[I]);
  for (int I = 0; I < FDatabaseName.Count(); ++I)
    Spb.Str(isc_spb_dbname, FDatabaseName[I]);
  if (Verbose)
    Spb.Tag(isc_spb_verbose);
  // Zero or less leaves the setting out of the request.
  if (PageBuffers > 0)
    Spb.Int(isc_spb_res_buffers, PageBuffers);
  int Opt = 0;
  if (Options.count(Replace))
    Opt |= isc_spb_res_replace;
  if (Options.count(CreateNewDB))
    Opt |= isc_spb_res_create;
  if (Options.count(DeactivateIndexes))
    Opt |= isc_spb_res_deactivate_idx;
  if (Options.count(NoShadow))
    Opt |= isc_spb_res_no_shadow;
  if (Options.count(NoValidityCheck))
    Opt |= isc_spb_res_no_validity;
  if (Options.count(OneRelationAtATime))
    Opt |= isc_spb_res_one_at_a_time;
  if (Options.count(UseAllSpace))
    Opt |= isc_spb_res_use_all_space;
  // Sent even when it is zero. The default set, CreateNewDB alone, sends just isc_spb_res_create.
  Spb.Int(isc_spb_options, Opt);
  StartAction(Spb.Bytes(), BackupStream);
}

void TIBValidationService::ServiceStart() {
  TXpb Spb(IXpbBuilder::SPB_START);
  Spb.Tag(isc_action_svc_repair);
  Spb.Str(isc_spb_dbname, DatabaseName);
  // By default both the isc_spb_rpr_validate_db and isc_spb_rpr_full bits are set.
  int Opt = 0;
  if (Options.count(ValidateDB))
    Opt |= isc_spb_rpr_validate_db;
  if (Options.count(ValidateFull))
    Opt |= isc_spb_rpr_full;
  if (Options.count(CheckDB))
    Opt |= isc_spb_rpr_check_db;
  if (Options.count(IgnoreChecksum))
    Opt |= isc_spb_rpr_ignore_checksum;
  Spb.Int(isc_spb_options, Opt);
  StartAction(Spb.Bytes());
}
