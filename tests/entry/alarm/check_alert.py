"""Parses a received alarm message with Python's email package and prints
its Subject, To and Cc headers, the type and charset of the HTML part, the
number of defects, then a line "--" and the decoded HTML.

Usage: check_alert.py MESSAGE.eml
"""
import email
import email.policy
import sys

with open(sys.argv[1], "rb") as f:
    message = email.message_from_binary_file(f, policy=email.policy.default)
html = next(p for p in message.walk() if p.get_content_type() == "text/html")
print("Subject: %s" % message["Subject"])
print("To: %s" % message["To"])
print("Cc: %s" % message["Cc"])
print("%s; charset=%s" % (html.get_content_type(), html.get_content_charset()))
print("defects: %d" % sum(len(p.defects) for p in message.walk()))
print("--")
sys.stdout.write(html.get_content())
