/* zmxmail: SMTP and POP3 client library with MIME composition.
 *
 * Every export takes 32-bit integers and NUL-terminated 8-bit texts owned by
 * the caller and returns a 32-bit int: 0 or more is success (or a count, a
 * length, a value), a negative result is one of the ZMX_E_ codes below, whose
 * text zmxErrorText gives. Channels are numbered from 0 to the count given to
 * zmxAttach less one. */
#ifndef ZMXMAIL_H
#define ZMXMAIL_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
/* Keeps the exports visible in a shared library even when it is built with hidden visibility as
   the default; with other compilers the macro is empty. */
#define ZMX_API __attribute__((visibility("default")))
#else
#define ZMX_API
#endif

ZMX_API int zmxAbort(int chan);
/* The count fixes the valid channel numbers: after zmxAttach(4) they run from 0 to 3. */
ZMX_API int zmxAttach(int channels);
ZMX_API int zmxClose(int chan);
ZMX_API int zmxCommand(int chan, const char* cmd);
/* chan is normally a channel number, but ZMX_DBG_CHECK_MEMORY also goes in this argument; being
   negative, it cannot be mistaken for a channel. */
ZMX_API int zmxDebug(int chan, int type, char* buf, int bufLen);
/* inLen measures the input only. No size is passed for out, here or in zmxDecodeUTF8, zmxDecodeUU,
   zmxEncodeBuffer and zmxEncodeUTF8, so the caller must provide room for the whole result. */
ZMX_API int zmxDecodeBuffer(const char* in, char* out, int inLen);
ZMX_API int zmxDecodeUTF8(const char* in, char* out);
ZMX_API int zmxDecodeUU(const char* line, char* out);
ZMX_API int zmxDeleteEmail(int chan, int msgNbr);
/* ZMX_WAITING is positive, so a loop that tests only for negative results would take waiting for
   progress. */
ZMX_API int zmxDriver(int chan);
ZMX_API int zmxEncodeBuffer(const char* in, char* out, int inLen);
ZMX_API int zmxEncodeUTF8(int code, char* out);
ZMX_API int zmxErrorText(int chan, int code, char* buf, int bufLen);
ZMX_API int zmxExtractLine(const char* text, int lineNbr, char* buf, int bufLen);
/* Copies from the first match, ignoring ASCII case, to the end of that line; text before the match
   on the same line is left out. Searching for "subject:" in "X: 1\nSubject: hi\n" gives "Subject:
   hi\n" and returns 12. */
ZMX_API int zmxExtractText(const char* text, const char* search, char* buf, int bufLen);
ZMX_API int zmxGetEmailCount(int chan);
ZMX_API int zmxGetEmailFile(int chan, int msgNbr, const char* fileName, const char* emailDir,
                            const char* attachDir);
ZMX_API int zmxGetEmailLines(int chan, int msgNbr, int lines, char* buf, int bufLen);
ZMX_API int zmxGetEmailSize(int chan, int msgNbr);
ZMX_API int zmxGetEmailUID(int chan, int msgNbr, char* buf, int bufLen);
ZMX_API int zmxIntegerParam(int chan, int code, int value);
ZMX_API int zmxPop3Connect(int chan, const char* server, const char* user, const char* password);
ZMX_API int zmxQuoteBuffer(const char* in, char* out, int outLen);
ZMX_API int zmxRelease(void);
ZMX_API int zmxSendEmail(int chan, const char* to, const char* cc, const char* bcc,
                         const char* subject, const char* message, const char* attachments);
ZMX_API int zmxSendHTML(int chan, const char* to, const char* cc, const char* bcc,
                        const char* subject, const char* htmlMessage, const char* images,
                        const char* altText, const char* attachments);
ZMX_API int zmxSmtpConnect(int chan, const char* server, const char* from, const char* replyTo);
ZMX_API int zmxStatistics(int chan, int code);
ZMX_API int zmxStringParam(int chan, int code, const char* text);
ZMX_API int zmxVerifyFormat(const char* address);
ZMX_API int zmxVerifyUser(int chan, const char* address);

/* zmxDriver: nothing could be done yet (pacing, or the socket not writable). */
#define ZMX_WAITING 9999

/* Result codes. */
#define ZMX_E_CANNOT_COMPLY 0
/* Has the same value as kTarnGone. The socket layer's other negative results start at -1002, well
   clear of this list, which ends at -73. */
#define ZMX_E_CLOSED (-1)
/* The numbering has holes (-2, -3 and -6, for instance, have no name), so a value inside the range
   need not be a defined code. */
#define ZMX_E_BLOCKING (-4)
#define ZMX_E_BAD_STATUS_FLAG (-5)
#define ZMX_E_INVALID_SOCKET (-7)
#define ZMX_E_TIMED_OUT (-8)
#define ZMX_E_NO_SOCKADDR (-9)
#define ZMX_E_NO_HOST_NAME (-12)
#define ZMX_E_CANNOT_CREATE_SOCKET (-18)
#define ZMX_E_RESPONSE_OVERFLOW (-31)
/* CheckAddressBrackets gives this number for a CR or LF, which would otherwise end the SMTP
   command early and start another. */
#define ZMX_E_BAD_ADDRESS_CHAR (-32)
#define ZMX_E_NO_SOCKET_ACCESS (-34)
#define ZMX_E_CANNOT_OPEN_FILE (-35)
#define ZMX_E_CONNECT (-36)
#define ZMX_E_EMPTY_ADDRESS (-37)
#define ZMX_E_FROM_NULL (-38)
#define ZMX_E_MISSING_AT (-39)
#define ZMX_E_MISSING_FROM (-40)
#define ZMX_E_MISSING_LT (-41)
/* The '>' has to come after the '<' to count, so ">a@b<" fails with this number in
   CheckAddressBrackets. */
#define ZMX_E_MISSING_GT (-43)
#define ZMX_E_NOT_CONNECTED (-44)
#define ZMX_E_NO_RECIPIENT (-45)
#define ZMX_E_SERVER_NOT_FOUND (-46)
#define ZMX_E_NULL_POINTER (-47)
#define ZMX_E_TO_NULL (-48)
/* -49 and -63 also stand for a malformed reply: a NUL byte in a reply line, or
 * a number in it (a reply code, a message count or size) beyond int. */
#define ZMX_E_SMTP_ERROR (-49)
#define ZMX_E_NO_SERVER (-50)
#define ZMX_E_READ (-51)
#define ZMX_E_WRITE (-52)
#define ZMX_E_TOO_MANY_AT (-53)
#define ZMX_E_UNEXPECTED_GT (-54)
#define ZMX_E_NO_MEMORY (-55)
#define ZMX_E_BAD_SERVER_NAME (-56)
#define ZMX_E_NO_APOP_TIMESTAMP (-57)
#define ZMX_E_SMTP_ONLY (-58)
#define ZMX_E_POP3_ONLY (-59)
#define ZMX_E_NO_USER (-61)
#define ZMX_E_NO_PASSWORD (-62)
#define ZMX_E_POP3_ERROR (-63)
#define ZMX_E_NO_SUCH_MESSAGE (-64)
#define ZMX_E_NO_FILENAME (-65)
#define ZMX_E_NO_EMAIL_PATH (-66)
#define ZMX_E_CANNOT_CREATE_FILE (-67)
#define ZMX_E_BUFFER_NULL (-68)
#define ZMX_E_BUFFER_SMALL (-69)
#define ZMX_E_NO_ATTACH_PATH (-70)
#define ZMX_E_NOT_ATTACHED (-71)
#define ZMX_E_ALREADY_ATTACHED (-72)
#define ZMX_E_CHANNEL_RANGE (-73)

/* zmxIntegerParam codes. */
#define ZMX_IP_PACING_WAIT 1
#define ZMX_IP_REPLY_WAIT 2
#define ZMX_IP_CONNECT_WAIT 3
/* Takes one of the ZMX_BODY_ values, whereas ZMX_IP_HTML_CHARSET takes a ZMX_CHARSET_ value. */
#define ZMX_IP_BODY_TYPE 8
#define ZMX_IP_AUTO_DRIVE 9
#define ZMX_IP_NUMBER_PREFIX 10
#define ZMX_IP_POLL_DELAY 13
#define ZMX_IP_SAVE_UNNAMED 14
#define ZMX_IP_PORT_SMTP 15
#define ZMX_IP_PORT_POP3 16
#define ZMX_IP_LINE_LENGTH 17
#define ZMX_IP_BLOCKING 18
#define ZMX_IP_PASS_8BIT 19
#define ZMX_IP_NO_SAVED_NOTE 21
#define ZMX_IP_NO_TO_HEADER 22
#define ZMX_IP_ADDR_SEPARATOR 23
#define ZMX_IP_RESERVED_24 24
#define ZMX_IP_ATTACH_SEPARATOR 25
#define ZMX_IP_NAME_SEPARATOR 26
#define ZMX_IP_TYPE_BY_EXTENSION 27
#define ZMX_IP_MIME_STATE 28
#define ZMX_IP_USE_AUTH 29
#define ZMX_IP_USE_APOP 30
#define ZMX_IP_NUMBERED_NAMES 31
#define ZMX_IP_SKIP_REFUSED 32
#define ZMX_IP_MARK_TEXT_PARTS 33
#define ZMX_IP_FILE_MARKER 34
#define ZMX_IP_HTML_CHARSET 35
#define ZMX_IP_OMIT_HEADERS 36
#define ZMX_IP_TEXT_ATTACHMENTS 60
/* Takes a sum of ZMX_AUTH_ bits: CRAM-MD5 and PLAIN together are 1 + 4 = 5. */
#define ZMX_IP_AUTH_MASK 62
#define ZMX_IP_XMAILER 64

/* zmxStringParam codes. */
#define ZMX_SP_LOG_FILE 20
/* These numbers do not collide with the ZMX_IP_ codes: 20, 61 and 63 fall into gaps of that list.
   A new code in either list should keep them apart. */
#define ZMX_SP_SAVE_BUFFER 41
#define ZMX_SP_REPLY_TO 50
#define ZMX_SP_HEADER 51
#define ZMX_SP_LOG_LINE 52
#define ZMX_SP_FROM 53
#define ZMX_SP_BODY_TYPE_TEXT 54
#define ZMX_SP_ENCODING_TEXT 55
#define ZMX_SP_HEADER_APPEND 56
#define ZMX_SP_AUTH_PASSWORD 57
#define ZMX_SP_AUTH_USER 58
#define ZMX_SP_ATTACH_TYPE_TEXT 61
#define ZMX_SP_MARK_TEXT 63

/* zmxStatistics codes. */
#define ZMX_ST_STATE_COUNT 2
/* Statistics codes are a separate numbering: 3 is the reply code here but ZMX_IP_CONNECT_WAIT for
   zmxIntegerParam, so a code only has meaning together with its function. */
#define ZMX_ST_REPLY_CODE 3
#define ZMX_ST_SOCKET_CODE 4
#define ZMX_ST_MSG_BYTES_IN 10
#define ZMX_ST_ATT_BYTES_IN 11
#define ZMX_ST_ALL_BYTES_IN 12
#define ZMX_ST_MSG_BYTES_OUT 13
#define ZMX_ST_ATT_BYTES_OUT 14
#define ZMX_ST_ALL_BYTES_OUT 15
#define ZMX_ST_VERSION 16
#define ZMX_ST_MESSAGE_COUNT 17
#define ZMX_ST_MESSAGE_SIZE 18
#define ZMX_ST_BUFFER_BYTES 19
#define ZMX_ST_CONNECTED 20
#define ZMX_ST_ATTACHMENTS_SAVED 22
#define ZMX_ST_VERIFY_RESULT 24
#define ZMX_ST_BUILD 26
#define ZMX_ST_SOCKET_SLOT 27
#define ZMX_ST_RECIPIENTS_ACCEPTED 30

/* zmxDebug types; channel ZMX_DBG_CHECK_MEMORY runs the memory check. */
#define ZMX_DBG_CHECK_MEMORY (-2)
/* Passed as the type, unlike ZMX_DBG_CHECK_MEMORY above it, which takes the place of the channel. */
#define ZMX_DBG_DATE_HEADER (-12)
#define ZMX_DBG_LAST_REPLY 23
#define ZMX_DBG_SERVER_IP 25
#define ZMX_DBG_LOCAL_IP 28
#define ZMX_DBG_SAVED_LIST 29
/* 30 is also ZMX_ST_RECIPIENTS_ACCEPTED; zmxDebug fills a text buffer, while zmxStatistics has
   only its int result. */
#define ZMX_DBG_LAST_RECIPIENT 30
#define ZMX_DBG_MESSAGE_BUFFER 40

/* ZMX_IP_AUTH_MASK bits. */
#define ZMX_AUTH_CRAM_MD5 1
/* LOGIN and PLAIN send the password merely base64-encoded, while CRAM-MD5 sends a keyed digest of
   the server's challenge. */
#define ZMX_AUTH_LOGIN 2
/* Each mechanism has its own bit, so all three make 7 and a further one would need 8. */
#define ZMX_AUTH_PLAIN 4

/* ZMX_IP_BODY_TYPE values. */
#define ZMX_BODY_NONE 0
#define ZMX_BODY_PLAIN 1
#define ZMX_BODY_HTML 2
#define ZMX_BODY_ENRICHED 3
/* 4 to 7 stand for the same character sets as in the ZMX_CHARSET_ list. 1 does not carry over: it
   is plain text here and US-ASCII there. */
#define ZMX_BODY_PLAIN_ISO8859_1 4
#define ZMX_BODY_PLAIN_ISO8859_8 5
#define ZMX_BODY_PLAIN_WIN1252 6
#define ZMX_BODY_PLAIN_WIN1255 7
#define ZMX_BODY_CUSTOM 9

/* ZMX_IP_HTML_CHARSET values. */
#define ZMX_CHARSET_US_ASCII 1
#define ZMX_CHARSET_ISO8859_1 4
#define ZMX_CHARSET_ISO8859_8 5
#define ZMX_CHARSET_WIN1252 6
#define ZMX_CHARSET_WIN1255 7

#ifdef __cplusplus
}
#endif

#endif
