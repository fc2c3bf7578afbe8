#!/bin/sh
echo "desktop test: not written yet"; exit 77
