#!/bin/sh
# Makes the test authorities and the test server certificate of the TLS
# connection tests (valid 100 years). Run from this folder.
set -e
dias=36500
openssl req -x509 -newkey rsa:2048 -nodes -days $dias -subj "/CN=TRAMELOX CA de prueba" \
  -keyout ca.key -out ca.crt
openssl req -x509 -newkey rsa:2048 -nodes -days $dias -subj "/CN=TRAMELOX otra CA" \
  -keyout otra-ca.key -out otra-ca.crt
openssl req -new -newkey rsa:2048 -nodes -subj "/CN=bd.tramelox.prueba" -keyout servidor.key -out servidor.csr
printf 'subjectAltName=DNS:bd.tramelox.prueba\n' > san.ext
openssl x509 -req -in servidor.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days $dias -extfile san.ext -out servidor.crt
rm -f servidor.csr san.ext ca.srl ca.key otra-ca.key
