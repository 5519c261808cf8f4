# Throwaway CUPS queues for the printing tests, on a machine where the script runs as root
# (CI). Source this file, then:
#   ferrovane_cups_start  starts cupsd when no scheduler answers, adds three cups-pdf queues of
#                         this run's own (one that prints, one stopped, one rejecting jobs)
#                         whose PDFs land in a temporary folder, and exports the
#                         FERROVANE_TEST_CUPS_* variables the tests read
#   ferrovane_cups_stop   removes this run's queues and folder
# Runs at the same time on one machine share the scheduler, so each has queues of its own
# and cupsd is left running. cups-pdf reads the settings of the device cups-pdf:/NAME from
# /etc/cups/cups-pdf-NAME.conf, so the machine's own cups-pdf queue is left alone.

ferrovane_cups_start() {
    if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
        /usr/sbin/cupsd || return 1
        _tries=0
        until lpstat -r 2>/dev/null | grep -q 'is running'; do
            _tries=$((_tries + 1))
            [ "$_tries" -gt 100 ] && { echo "cupsd did not start" >&2; return 1; }
            sleep 0.1
        done
    fi
    FERROVANE_TEST_CUPS_ID=ferrovane-test-$(od -An -tx1 -N4 /dev/urandom | tr -d ' \n')
    FERROVANE_TEST_CUPS_OUT=$(mktemp -d /tmp/ferrovane-cups.XXXXXX) || return 1
    chmod 0777 "$FERROVANE_TEST_CUPS_OUT"
    # Label 2: every file's name holds the job's title and ends in job_<id>.pdf, so no job
    # replaces another's file.
    printf 'Out %s\nAnonDirName %s\nLabel 2\nUserUMask 0022\n' \
        "$FERROVANE_TEST_CUPS_OUT" "$FERROVANE_TEST_CUPS_OUT" \
        >"/etc/cups/cups-pdf-$FERROVANE_TEST_CUPS_ID.conf" || return 1
    # cups-pdf takes PostScript; pdftocairo makes it keeping the texts' Unicode, so that
    # pdftotext reads the PDF back.
    for _queue in "$FERROVANE_TEST_CUPS_ID" "$FERROVANE_TEST_CUPS_ID-stopped" \
        "$FERROVANE_TEST_CUPS_ID-rejecting"; do
        lpadmin -p "$_queue" -E -v "cups-pdf:/$FERROVANE_TEST_CUPS_ID" \
            -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -o printer-error-policy=abort-job \
            -o pdftops-renderer-default=pdftocairo 2>/dev/null ||
            return 1
    done
    cupsdisable -r "parada para o teste" "$FERROVANE_TEST_CUPS_ID-stopped" || return 1
    cupsreject -r "recusando para o teste" "$FERROVANE_TEST_CUPS_ID-rejecting" || return 1
    export FERROVANE_TEST_CUPS_ID FERROVANE_TEST_CUPS_OUT
    export FERROVANE_TEST_CUPS_QUEUE="$FERROVANE_TEST_CUPS_ID"
    export FERROVANE_TEST_CUPS_STOPPED_QUEUE="$FERROVANE_TEST_CUPS_ID-stopped"
    export FERROVANE_TEST_CUPS_REJECTING_QUEUE="$FERROVANE_TEST_CUPS_ID-rejecting"
    unset _tries _queue
}

ferrovane_cups_stop() {
    [ -n "${FERROVANE_TEST_CUPS_ID:-}" ] || return 0
    for _queue in "$FERROVANE_TEST_CUPS_ID" "$FERROVANE_TEST_CUPS_ID-stopped" \
        "$FERROVANE_TEST_CUPS_ID-rejecting"; do
        lpadmin -x "$_queue" 2>/dev/null || :
    done
    rm -f "/etc/cups/cups-pdf-$FERROVANE_TEST_CUPS_ID.conf"
    rm -rf "$FERROVANE_TEST_CUPS_OUT"
    unset FERROVANE_TEST_CUPS_ID FERROVANE_TEST_CUPS_OUT FERROVANE_TEST_CUPS_QUEUE \
        FERROVANE_TEST_CUPS_STOPPED_QUEUE FERROVANE_TEST_CUPS_REJECTING_QUEUE _queue
}
