#pragma once
// The outside libraries the product-line component binds: the accounting-integration
// library with its entry points, and the two cash-register libraries. The entry points'
// parameter lists belong to the libraries and their callers, who cast the entry to its
// type; an entry the library lacks stays empty and is tested before use.
class QLibrary;

// An entry point as it is bound (cast to its own type before the call).
using TDkDllProc = void (*)();

struct TDkZEntDll {
  // The loaded library (nullptr when none).
  QLibrary *Handle = nullptr;
  TDkDllProc FaturaKaydet = nullptr, FaturaKaydetJ = nullptr;
  TDkDllProc IrsaliyeKaydet = nullptr, IrsaliyeKaydetJ = nullptr;
  TDkDllProc CariHrkKaydet = nullptr, CariHrkKaydetJ = nullptr;
  TDkDllProc CariTaksitOde = nullptr, CariTaksitOdeJ = nullptr;
  TDkDllProc ServisRobotuMiktarGuncelle = nullptr, ServisRobotuMiktarGuncelleJ = nullptr;
  TDkDllProc StokHrkKaydet = nullptr, StokHrkKaydetJ = nullptr;
  TDkDllProc SiparisKaydet = nullptr, SiparisKaydetJ = nullptr;
  TDkDllProc SiparisIptal = nullptr;
  TDkDllProc CariKaydet = nullptr, CariKaydetJ = nullptr;
  TDkDllProc KasaHrkKaydet = nullptr, KasaHrkKaydetJ = nullptr;
  TDkDllProc KasaHrkIptal = nullptr;
  TDkDllProc CekSenetKaydet = nullptr, CekSenetKaydetJ = nullptr;
  TDkDllProc AdisyonGMEnt = nullptr;
  TDkDllProc StokKaydet = nullptr, StokKaydetJ = nullptr;
  TDkDllProc UnInstall = nullptr;
  TDkDllProc FaturaIptal = nullptr;
  TDkDllProc CariHrkIptal = nullptr;
  TDkDllProc GMFisKaydet = nullptr;
  TDkDllProc StokSayimKaydet = nullptr;
  TDkDllProc ServisFisKaydet = nullptr, ServisFisKaydetJ = nullptr;
  TDkDllProc TeklifKaydet = nullptr, TeklifKaydetJ = nullptr;
  TDkDllProc TeklifIptal = nullptr;
  TDkDllProc KasaTransfer = nullptr, KasaTransferJ = nullptr;
  TDkDllProc BankaTransfer = nullptr, BankaTransferJ = nullptr;
  TDkDllProc IrsaliyeIptal = nullptr;
  TDkDllProc BasitUretimYapKaydet = nullptr;
  TDkDllProc DepoTransferKaydet = nullptr, DepoTransferKaydetJ = nullptr;
  TDkDllProc SevkiyatKaydet = nullptr, SevkiyatKaydetJ = nullptr;
  TDkDllProc SevkiyatPlanYuklemeKaydet = nullptr;

  // The library's export names in binding order, each with its field.
  struct TEntry {
    const char *Name;
    TDkDllProc TDkZEntDll::*Field;
  };
  static const TEntry *Entries(int &ACount);
};

// A cash-register library: what its release needs.
struct TDkCashRegisterDll {
  QLibrary *Handle = nullptr;
  TDkDllProc UnInstall = nullptr;
};
