"""Parses a received message with Python's email package and prints its MIME
structure, one part a line indented by depth, then whether the decoded HTML
part equals the given file.

Usage: check_message.py MESSAGE.eml HTMLFILE
"""
import email
import email.policy
import sys

with open(sys.argv[1], "rb") as f:
    message = email.message_from_binary_file(f, policy=email.policy.default)
with open(sys.argv[2], "r", encoding="ascii") as f:
    expected = f.read()


def walk(part, depth):
    print(" " * depth + part.get_content_type())
    if part.is_multipart():
        for child in part.iter_parts():
            walk(child, depth + 1)


walk(message, 0)
print("Subject: " + str(message["Subject"]))
html = next(p for p in message.walk() if p.get_content_type() == "text/html")
decoded = html.get_content().replace("\r\n", "\n").rstrip("\n")
print("html equal" if decoded == expected.replace("\r\n", "\n").rstrip("\n") else "html differs:\n" + decoded)
print("defects: %d" % sum(len(p.defects) for p in message.walk()))
