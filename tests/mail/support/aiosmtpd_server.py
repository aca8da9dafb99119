"""SMTP peer of the mail tests: Debian's aiosmtpd on 127.0.0.1, a free port.

Usage: aiosmtpd_server.py USER PASSWORD OUTDIR
Prints the port on its first line once it listens; every message received is
written to OUTDIR/message-N.eml (N from 1), its envelope recipients to
OUTDIR/message-N.rcpt, one a line. AUTH LOGIN and PLAIN are aiosmtpd's
own; CRAM-MD5 is the handler method below. Runs until it is terminated.
"""
import asyncio
import hmac
import logging
import os
import signal
import sys
import time
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

warnings.simplefilter("ignore", DeprecationWarning)
# aiosmtpd logs a deprecation of its own at every login.
logging.getLogger("mail.log").setLevel(logging.ERROR)
USER, PASSWORD, OUTDIR = sys.argv[1].encode(), sys.argv[2].encode(), sys.argv[3]


class Handler:
    def __init__(self):
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(OUTDIR, "message-%d.eml" % self.count)
        with open(path[:-4] + ".rcpt", "w") as out:
            out.write("".join(r + "\n" for r in envelope.rcpt_tos))
        with open(path + ".part", "wb") as out:
            out.write(envelope.original_content)
        os.rename(path + ".part", path)
        return "250 OK message accepted"

    async def auth_CRAM__MD5(self, server, args):
        challenge = ("<%d.%d@zmx.test>" % (os.getpid(), time.time())).encode()
        answer = await server.challenge_auth(challenge)
        if not isinstance(answer, bytes) or b" " not in answer:
            return AuthResult(success=False, handled=False)
        user, digest = answer.rsplit(b" ", 1)
        expected = hmac.new(PASSWORD, challenge, "md5").hexdigest().encode()
        ok = user == USER and hmac.compare_digest(digest, expected)
        return AuthResult(success=ok, handled=False)


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login == USER
          and auth_data.password == PASSWORD)
    return AuthResult(success=ok, handled=False)  # unhandled: aiosmtpd answers 535


async def main():
    handler = Handler()
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(handler, hostname="zmx.test", authenticator=authenticator,
                     auth_require_tls=False, decode_data=False),
        "127.0.0.1", 0)
    stop = asyncio.Event()
    loop.add_signal_handler(signal.SIGTERM, stop.set)
    print(server.sockets[0].getsockname()[1], flush=True)
    await stop.wait()
    server.close()


asyncio.run(main())
