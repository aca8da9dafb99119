// Sample attachments and received-message texts for the mail tests: a small
// PDF, a 100 KB binary, and multipart messages that carry them in base64 with
// a chosen line length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mailtest {

// A PDF of about 500 bytes, with a binary comment line as real ones have.
inline std::string SamplePdf() {
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  pdf += "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
         "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
         "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >> endobj\n"
         "4 0 obj << /Length 58 >> stream\nBT /F1 12 Tf 72 720 Td (Cpk 1.33 Diameter ---- Lathe 3) Tj ET\n"
         "endstream endobj\n"
         "xref\n0 5\n0000000000 65535 f \n0000000015 00000 n \n0000000066 00000 n \n"
         "0000000125 00000 n \n0000000214 00000 n \n"
         "trailer << /Size 5 /Root 1 0 R >>\nstartxref\n330\n%%EOF\n";
  return pdf;
}

// 100 KB of every byte value in a fixed pseudo-random order.
inline std::string SampleBinary(size_t size = 100 * 1024) {
  std::string bytes(size, '\0');
  uint32_t x = 2463534242u;
  for (char& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = char(x & 0xFF);
  }
  return bytes;
}

inline std::string Base64(const std::string& data) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < data.size(); i += 3) {
    uint32_t v = uint32_t(uint8_t(data[i])) << 16;
    if (i + 1 < data.size()) v |= uint32_t(uint8_t(data[i + 1])) << 8;
    if (i + 2 < data.size()) v |= uint8_t(data[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < data.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < data.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

// The data in base64 lines of `width` characters, each ended by `eol`; with
// `blank`, the second line gets a blank in its middle.
inline std::string Base64Lines(const std::string& data, size_t width, bool blank, const std::string& eol) {
  std::string text = Base64(data);
  std::string lines;
  for (size_t at = 0, n = 0; at < text.size(); at += width, ++n) {
    std::string line = text.substr(at, width);
    if (blank && n == 1) line.insert(line.size() / 2, " ");
    lines += line + eol;
  }
  return lines;
}

struct SampleFile {
  std::string name;
  std::string type;
  std::string bytes;
};

// A multipart/mixed message with a text part and the files as base64
// attachments in lines of `width` characters.
inline std::string MessageWithFiles(const std::string& subject, const std::vector<SampleFile>& files, size_t width,
                                    bool blank, const std::string& eol = "\r\n") {
  std::string m = "From: Line 7 <line7@plant.example>" + eol + "Subject: " + subject + eol +
                  "MIME-Version: 1.0" + eol + "Content-Type: multipart/mixed; boundary=\"=_b\"" + eol + eol +
                  "--=_b" + eol + "Content-Type: text/plain" + eol + eol + "Files attached." + eol;
  for (const SampleFile& f : files)
    m += "--=_b" + eol + "Content-Type: " + f.type + "; name=\"" + f.name + "\"" + eol +
         "Content-Transfer-Encoding: base64" + eol + "Content-Disposition: attachment" + eol + eol +
         Base64Lines(f.bytes, width, blank, eol);
  return m + "--=_b--" + eol;
}

}  // namespace mailtest
