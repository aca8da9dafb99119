// zmxSendEmail and zmxSendHTML: check and copy a message's texts into the
// channel's blocks, then run the envelope and the message states.
#include "Driver.h"
#include "Frame.h"
#include "MimeMessage.h"
#include "SmtpSession.h"
#include "Tarn.h"
#include "TextRoutines.h"
#include "zmxmail.h"

using namespace zmx;

namespace {

// Makes an empty string and NULL the same, so the code after it has only NULL to test for.
const char* Present(const char* text) { return (text && *text) ? text : nullptr; }

// Copies a recipient list after its checks; NULL stays NULL.
int CopyRecipients(ZmxChannel* ch, int block, const char* list, char** field) {
  *field = nullptr;
  if (!list) return 0;
  // In list mode this looks at the first entry only; a later entry without brackets is found in
  // state 206, once the envelope is already open.
  int check = CheckAddressBrackets(ch, list, true);
  if (check < 0) return check;
  *field = AllocAndCopy(ch->Channel, block, list);
  return *field ? 0 : ZMX_E_NO_MEMORY;
}

int CopyText(ZmxChannel* ch, int block, const char* text, char** field) {
  *field = nullptr;
  if (!text) return 0;
  *field = AllocAndCopy(ch->Channel, block, text);
  return *field ? 0 : ZMX_E_NO_MEMORY;
}

// Holds the caller's own pointers for the length of one call; the channel keeps copies, so the
// caller may free its texts afterwards.
struct Message {
  const char* to;
  const char* cc;
  const char* bcc;
  const char* subject;
  const char* body;
  const char* images;
  const char* altText;
  const char* attachments;
};

// Refuses a channel that cannot send, clears what the last message left, copies each text into its
// own block and sets state 204, the MAIL FROM step. Each early return comes before that state is
// set, so a rejected message sends no envelope command.
int SendMessageCommon(int chan, const char* name, bool html, Message m) {
  int err = 0;
  ZmxChannel* ch = ChannelFor(chan, &err);
  if (!ch) return err;
  // Mode is set to 'S' by zmxSmtpConnect, so a channel in another mode stops here.
  if (ch->Mode != 'S') return ZMX_E_SMTP_ONLY;
  LogFormat(ch, "*** %s\r\n", name);
  // A connection left inside a broken message takes no further message.
  if (ch->InData || TarnSelect(ch->Slot, kTarnWritable) != 1) return ZMX_E_NOT_CONNECTED;
  ch->HtmlMessage = html;
  ch->MsgBytesIn = ch->AttBytesIn = ch->MsgBytesOut = ch->AttBytesOut = 0;
  ch->ContentIdCount = ch->RcptAccepted = 0;
  ch->MimeState = 0;
  ch->MimeVersionSeen = 0;
  ch->MixedOpen = 0;
  ch->AttachList = ch->ToList = nullptr;
  ch->EnvelopeError = 0;

  // From here an empty argument counts as absent: a To of "" gives ZMX_E_NO_RECIPIENT, and an
  // empty Cc leaves CcList NULL, which state 205 reads as nothing to do.
  m = {Present(m.to),   Present(m.cc),     Present(m.bcc),     Present(m.subject),
       Present(m.body), Present(m.images), Present(m.altText), Present(m.attachments)};
  if (!m.to) return ZMX_E_NO_RECIPIENT;
  if (int e = CopyRecipients(ch, kBlockTo, m.to, &ch->ToList)) return e;
  if (int e = CopyRecipients(ch, kBlockCc, m.cc, &ch->CcList)) return e;
  if (int e = CopyRecipients(ch, kBlockBcc, m.bcc, &ch->BccList)) return e;
  if (int e = CopyText(ch, kBlockSubject, m.subject, &ch->Subject)) return e;
  // Works on the channel's copy, not the caller's text. A line break left in the subject would end
  // its header line early.
  BlankLineBreaks(ch->Subject);
  if (int e = CopyText(ch, kBlockMessage, m.body, &ch->MsgPtr)) return e;
  // Gives a message without a body a valid pointer. The cast only fits the field's type; this text
  // is not a block of the channel and must not be written to.
  if (!ch->MsgPtr) ch->MsgPtr = const_cast<char*>(EmptyText());
  if (int e = CopyText(ch, kBlockImages, m.images, &ch->ImageList)) return e;
  ch->ImagesPending = ch->ImageList != nullptr;
  ch->AttachBegPtr = ch->ImageList;
  if (int e = CopyText(ch, kBlockAltText, m.altText, &ch->AltText)) return e;
  if (int e = CopyText(ch, kBlockAttachments, m.attachments, &ch->AttachList)) return e;
  // The file list starts with the images when there are any, and with the attachments otherwise.
  if (!ch->AttachBegPtr) ch->AttachBegPtr = ch->AttachList;
  if (int e = CheckMessageFiles(ch)) return e;  // before anything goes to the server

  ch->WaitWritable = 1;
  ch->NextState = 204;
  ch->ResumeState = 0;
  ch->SockCode = 0;
  // Without AutoDrive a 0 means only that the message is ready at state 204; nothing has been sent
  // yet.
  if (!ch->AutoDrive) return 0;
  LogText(ch, "*** Sending...\r\n");
  ch->WaitTick = ch->DeadlineTick = 0;
  return DriveChannel(chan, false);
}

}  // namespace

extern "C" {

int zmxSendEmail(int chan, const char* to, const char* cc, const char* bcc, const char* subject,
                 const char* message, const char* attachments) {
  return SendMessageCommon(chan, "zmxSendEmail", false,
                           {to, cc, bcc, subject, message, nullptr, nullptr, attachments});
}

int zmxSendHTML(int chan, const char* to, const char* cc, const char* bcc, const char* subject,
                const char* htmlMessage, const char* images, const char* altText,
                const char* attachments) {
  return SendMessageCommon(chan, "zmxSendHTML", true,
                           {to, cc, bcc, subject, htmlMessage, images, altText, attachments});
}

}  // extern "C"
