#!/usr/bin/env bash
# Creates the demo service's self-signed certificate for localhost once; the demo and test
# builds pin it (VARNELO_PINNED_CERT), so the web view trusts it for the service host only.
#   scripts/make-demo-cert.sh OUTDIR
set -euo pipefail
out=${1:?usage: make-demo-cert.sh OUTDIR}
if [[ -s "$out/cert.pem" && -s "$out/key.pem" ]]; then
    exit 0
fi
mkdir -p "$out"
openssl req -x509 -newkey rsa:2048 -nodes -days 3650 \
    -subj "/CN=localhost" \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1" \
    -keyout "$out/key.pem" -out "$out/cert.pem" 2>/dev/null
chmod 600 "$out/key.pem"
echo "demo certificate written to $out"
