help
help if
help echo if
help nosuch echo
