// Entries of the images and attachments lists, and the checks a message's
// texts pass before anything of it is sent.
#pragma once

#include "Channel.h"

namespace zmx {

enum AttachKind { kAttachBinary, kAttachImage, kAttachText };

struct AttachmentEntry {
  char path[1024];       // the file: the entry up to the name separator
  char name[256];        // the name announced, safe inside a quoted header parameter
  AttachKind kind;
  const char* imageType;  // "Image/GIF" ... for an image
};

// Reads one list entry ("path" or "path|name"). Images go by extension (when
// typing by extension is on); with text attachments on, a file that the text
// line reader carries unchanged goes as text; everything else as base64.
AttachmentEntry ReadAttachmentEntry(const ZmxChannel* ch, const char* entry);

// Every file the message names (body, alternative text, images, attachments)
// can be read: 0, or -35 with the file named in its error text.
int CheckMessageFiles(const ZmxChannel* ch);

// Header lines of ZMX_SP_HEADER: each "Name: value" or a continuation.
bool ValidHeaderLines(const char* text);

// CR and LF become blanks.
void BlankLineBreaks(char* text);

// Well-formed UTF-8 (plain ASCII included).
bool IsUtf8(const char* text);
// A header text for the wire: plain ASCII is copied; a text holding bytes
// above 0x7F becomes RFC 2047 words (base64) in `charset` (at most 20
// characters), folded so that every line stays within 76 characters behind
// "Subject: ". Writes at most size bytes with the NUL, leaving out the words
// that do not fit; returns the characters written.
int EncodeHeaderText(const char* text, const char* charset, char* out, int size);

}  // namespace zmx
