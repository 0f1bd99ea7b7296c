// Builds a packed procedure file (".azt") from text files at build time.
//
//   azt-pack OUTPUT ENTRY=FILE [ENTRY=FILE ...]
//
// Each ENTRY=FILE pair becomes one entry of the pack, without folder, named ENTRY and
// holding the bytes of FILE as one zlib stream. A UTF-8 source that holds characters
// outside ASCII gets the UTF-8 byte-order mark, so that a reader does not take it for
// the ANSI code page.
//
// Layout of an entry: folder length (1 byte), folder, name length (1 byte), name,
// unpacked size (4 bytes little-endian), packed size (4 bytes little-endian), packed data.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool ReadFile(const std::string &APath, std::string &AData) {
  std::ifstream In(APath, std::ios::binary);
  if (!In)
    return false;
  AData.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  return !In.bad();
}

void PutInt32(std::string &AOut, std::uint32_t AValue) {
  for (int I = 0; I < 4; ++I)
    AOut.push_back(char((AValue >> (8 * I)) & 0xFF));
}

bool HasNonAscii(const std::string &AData) {
  for (unsigned char C : AData)
    if (C >= 0x80)
      return true;
  return false;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::cerr << "usage: azt-pack OUTPUT ENTRY=FILE [ENTRY=FILE ...]\n";
    return 2;
  }
  const std::string Output = argv[1];
  std::string Pack;
  for (int I = 2; I < argc; ++I) {
    const std::string Arg = argv[I];
    const std::size_t Eq = Arg.find('=');
    if (Eq == std::string::npos || Eq == 0 || Eq > 255) {
      std::cerr << "azt-pack: bad entry argument: " << Arg << "\n";
      return 2;
    }
    const std::string Name = Arg.substr(0, Eq);
    const std::string Source = Arg.substr(Eq + 1);
    std::string Data;
    if (!ReadFile(Source, Data)) {
      std::cerr << "azt-pack: cannot read " << Source << "\n";
      return 1;
    }
    const std::string Bom = "\xEF\xBB\xBF";
    if (HasNonAscii(Data) && Data.compare(0, 3, Bom) != 0)
      Data.insert(0, Bom);

    uLongf Len = compressBound(uLong(Data.size()));
    std::vector<Bytef> Packed(Len);
    if (compress2(Packed.data(), &Len, reinterpret_cast<const Bytef *>(Data.data()), uLong(Data.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
      std::cerr << "azt-pack: cannot pack " << Source << "\n";
      return 1;
    }
    Pack.push_back(char(0)); // no folder
    Pack.push_back(char(Name.size()));
    Pack += Name;
    PutInt32(Pack, std::uint32_t(Data.size()));
    PutInt32(Pack, std::uint32_t(Len));
    Pack.append(reinterpret_cast<const char *>(Packed.data()), Len);
  }

  // Written beside the target and renamed, so that a failed run leaves no half pack.
  const std::string Temp = Output + ".tmp";
  {
    std::ofstream Out(Temp, std::ios::binary | std::ios::trunc);
    if (!Out || !Out.write(Pack.data(), std::streamsize(Pack.size()))) {
      std::cerr << "azt-pack: cannot write " << Temp << "\n";
      return 1;
    }
  }
  if (std::rename(Temp.c_str(), Output.c_str()) != 0) {
    std::cerr << "azt-pack: cannot write " << Output << "\n";
    std::remove(Temp.c_str());
    return 1;
  }
  return 0;
}
