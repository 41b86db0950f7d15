#!/usr/bin/env python3
"""An HTTP client independent of the project's: the transfers of Mercury's search of one
bench result page (the form post, then one LRC download per row) over one kept-alive
connection, one after the other, asking for and unpacking compressed bodies as Mercury does.
Prints the seconds they took.

Usage: keepalive_client.py BASE_URL TITLE ARTIST ROWS
"""
import http.client
import zlib
import sys
import time
import urllib.parse


def read(connection, method, host, path, body=None):
    headers = {"Host": host, "Accept-Encoding": "gzip, deflate"}
    if body is not None:
        headers["Content-Type"] = "application/x-www-form-urlencoded"
    connection.request(method, path, body=body, headers=headers)
    response = connection.getresponse()
    data = response.read()
    if response.getheader("Content-Encoding") in ("gzip", "deflate"):
        data = zlib.decompress(data, zlib.MAX_WBITS | 32)
    if response.status != 200 or not data:
        sys.exit(f"keepalive_client: {method} {path} answered {response.status}")
    return data


def main():
    base, title, artist, rows = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    address = urllib.parse.urlsplit(base)
    host = address.netloc
    escape = lambda text: urllib.parse.quote(text.encode("gb18030"), safe="")
    form = f"SearchKey={escape(title)}%20{escape(artist)}&R1=V1".encode()
    connection = http.client.HTTPConnection("127.0.0.1", address.port)
    start = time.perf_counter()
    read(connection, "POST", host, "/asp/s_music.asp", form)
    for _ in range(rows):
        read(connection, "GET", host, "/asp/lrc.asp?id=bench")
    print(f"{time.perf_counter() - start:.6f}")


main()
