#!/usr/bin/env bash
# Test CA (tests/peers/make-test-ca.sh) plus a storage server certificate for the bucket host
# names given after the folder: <bucket>.localhost, localhost and 127.0.0.1.
set -euo pipefail
dir=$1; shift
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/../../peers/make-test-ca.sh" "$dir" >/dev/null
cd "$dir"
san="IP:127.0.0.1,DNS:localhost"
for bucket in "$@"; do san="$san,DNS:$bucket.localhost"; done
openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" -keyout storage.key -out storage.csr 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\nsubjectAltName=%s\n' "$san" > storage.ext
openssl x509 -req -in storage.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile storage.ext -out storage.pem 2>/dev/null
echo ok
