// Sample attachments and received-message texts for the mail tests: a small
// PDF, a 100 KB binary, multipart messages that carry them in base64 with a
// chosen line length, and messages whose header lines end in ';' or fold.
#pragma once

#include <cstdint>
#include <map>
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

// The text with every LF made `eol`.
inline std::string WithLineEnds(const std::string& text, const std::string& eol) {
  std::string out;
  for (char c : text) out += c == '\n' ? eol : std::string(1, c);
  return out;
}

struct ReceivedSample {
  std::string name;
  std::string message;  // as sent, its line ends `eol`
  std::string saved;    // the saved-message file
  std::map<std::string, std::string> files;  // the attachment folder
};

// Header lines that end in ';' before another header or the blank line, true
// continuation lines, and base64 parts whose last group has no padding, at a
// boundary and at the end of the message. `attach` is the attachment folder
// that the notes name.
inline std::vector<ReceivedSample> JoinAndTailSamples(const std::string& attach, const std::string& eol) {
  auto note = [&](const std::string& name) { return "[Attachment saved to \"" + attach + "/" + name + "\"]\r\n"; };
  std::vector<ReceivedSample> samples = {
      {"a last header ending in ';' before the blank line",
       "Date: Mon, 7 Dec 2026 08:15:00 +0100\n"
       "From: Line 7 <line7@plant.example>\n"
       "MIME-Version: 1.0\n"
       "Content-Type: multipart/alternative;\n"
       "\n"
       "Blah blah blah\n",
       "Date: Mon, 7 Dec 2026 08:15:00 +0100\r\nFrom: Line 7 <line7@plant.example>\r\n\r\nBlah blah blah\r\n",
       {}},
      {"a charset ending in ';' as the last header",
       "Subject: Shift report\n"
       "MIME-Version: 1.0\n"
       "Content-Type: text/plain; charset=us-ascii;\n"
       "\n"
       "Sample 12 is above the limit.\n",
       "Subject: Shift report\r\n\r\nSample 12 is above the limit.\r\n",
       {}},
      {"a Content-Type ending in ';' before the encoding line",
       "Subject: Temperature\n"
       "MIME-Version: 1.0\n"
       "Content-Type: text/plain;\n"
       "Content-Transfer-Encoding: quoted-printable\n"
       "\n"
       "caf=E9 =3D\n",
       "Subject: Temperature\r\n\r\ncaf\xE9 =\r\n",
       {}},
      {"a part's name ending in ';' before its encoding line",
       "Subject: Gage dump\n"
       "MIME-Version: 1.0\n"
       "Content-Type: multipart/mixed; boundary=\"b1\"\n"
       "\n"
       "--b1\n"
       "Content-Type: application/octet-stream; name=\"x.bin\";\n"
       "Content-Transfer-Encoding: base64\n"
       "\n"
       "AAEC/2dhZ2U=\n"
       "--b1--\n",
       "Subject: Gage dump\r\n\r\n" + note("x.bin"),
       {{"x.bin", std::string("\x00\x01\x02\xffgage", 8)}}},
      {"continuation lines stay joined",
       "Subject: Folded\n"
       "To: qa@plant.example,\n"
       " lead@plant.example\n"
       "MIME-Version: 1.0\n"
       "Content-Type: multipart/mixed;\n"
       "\tboundary=\"b2\"\n"
       "\n"
       "--b2\n"
       "Content-Type: application/octet-stream;\n"
       " name=\"y.bin\"\n"
       "Content-Transfer-Encoding: base64\n"
       "\n"
       "AAEC/2dhZ2U=\n"
       "--b2--\n",
       "Subject: Folded\r\nTo: qa@plant.example,\r\n lead@plant.example\r\n\r\n" + note("y.bin"),
       {{"y.bin", std::string("\x00\x01\x02\xffgage", 8)}}},
      {"unpadded last groups at a boundary and at the end",
       "Subject: Tails\n"
       "MIME-Version: 1.0\n"
       "Content-Type: multipart/mixed; boundary=\"b3\"\n"
       "\n"
       "--b3\n"
       "Content-Type: application/octet-stream; name=\"before.bin\"\n"
       "Content-Transfer-Encoding: base64\n"
       "\n"
       "YWJjZA\n"
       "--b3\n"
       "Content-Type: text/plain\n"
       "Content-Transfer-Encoding: base64\n"
       "Content-Disposition: inline\n"
       "\n"
       "bGluZSBvbmUNCg\n"
       "--b3\n"
       "Content-Type: application/octet-stream; name=\"end.bin\"\n"
       "Content-Transfer-Encoding: base64\n"
       "\n"
       "YWJjZA\n",
       "Subject: Tails\r\n\r\n" + note("before.bin") + "line one\r\n" + note("end.bin"),
       {{"before.bin", "abcd"}, {"end.bin", "abcd"}}},
  };
  for (ReceivedSample& s : samples) s.message = WithLineEnds(s.message, eol);
  return samples;
}

}  // namespace mailtest
